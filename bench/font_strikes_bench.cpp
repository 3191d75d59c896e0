// Loading one built-in font strike: its glyphs unpacked from the program's read-only tables into
// one byte a pixel, as a face's first use does. Argument: the strike's place in the table (the
// largest, Terminus 32 bold, is the last); the target is well under a millisecond each.
#include <benchmark/benchmark.h>

#include "platform/gdi/internal/built_in_strikes.h"
#include "platform/gdi/internal/font_strikes.h"

namespace {

void BM_UnpackBuiltInStrike(benchmark::State& state) {
  const platform::gdi::BuiltInStrike& source =
      platform::gdi::kBuiltInStrikes[static_cast<int>(state.range(0))];
  for (auto _ : state) {
    platform::gdi::Strike strike;
    platform::gdi::UnpackBuiltInStrike(source, &strike);
    benchmark::DoNotOptimize(strike.bits.data());
  }
  state.SetLabel(source.file);
}
BENCHMARK(BM_UnpackBuiltInStrike)
    ->DenseRange(0, platform::gdi::kBuiltInStrikeCount - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
