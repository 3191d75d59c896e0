// The four command strings that ask the CD audio device for the playing time of its disc.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/machine/current/current_pc.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/simulated/simulated_pc.h"

namespace {

// Sends four MCI command strings in order to a simulated machine with a disc of a chosen length,
// and checks the result and reply of each, where later answers depend on the open, set and close
// before them.
struct Command {
  const char* text;
  MCIERROR result;
  const char* reply;
};

// The simulated machine takes the place of the current one until the last line puts that back. The
// checks inside are EXPECT, not ASSERT, so a failed one cannot return early and skip that.
void SendAll(uint32_t discMs, const Command (&commands)[4]) {
  platform::SimMachine machine;
  machine.cdAudioLengthMs = discMs;
  auto previous = platform::UsePc(std::make_unique<platform::SimulatedPc>(machine));
  for (const Command& c : commands) {
    char reply[128];
    // With no zero byte in the buffer beforehand, an expected empty reply proves that the call
    // wrote one.
    std::memset(reply, 'X', sizeof reply);
    EXPECT_EQ(mciSendString(c.text, reply, sizeof reply, nullptr), c.result) << c.text;
    EXPECT_STREQ(reply, c.reply) << c.text;
  }
  platform::UsePc(std::move(previous));
}

TEST(MciCdAudio, AnswersThePlayingTimeInMilliseconds) {
  SendAll(4'440'000, {{"open cdaudio shareable wait", 0, "1"},
                      {"set cdaudio time format ms wait", 0, ""},
                      {"status cdaudio length wait", 0, "4440000"},
                      {"close cdaudio wait", 0, ""}});
}

TEST(MciCdAudio, WithoutAnAudioDiscTheLengthIsAnErrorWithAnEmptyReply) {
  SendAll(0, {{"open cdaudio shareable wait", 0, "1"},
              {"set cdaudio time format ms wait", 0, ""},
              {"status cdaudio length wait", MCIERR_DEVICE_NOT_READY, ""},
              {"close cdaudio wait", 0, ""}});
}

// 90,000,000 ms is 90,000 s, so 1500 minutes exactly. At 75 frames a second, milliseconds times 75
// is 6,750,000,000, more than 32 bits hold.
TEST(MciCdAudio, KeepsMinutesSecondsAndFramesUntilTheFormatIsSetAndFailsWhenClosed) {
  // The device opens in minutes:seconds:frames; a long disc must not wrap the frame count.
  SendAll(90'000'000, {{"OPEN CDAUDIO", 0, "1"},
                       {"status cdaudio length", 0, "1500:00:00"},
                       {"close cdaudio", 0, ""},
                       {"status cdaudio length wait", MCIERR_INVALID_DEVICE_NAME, ""}});
}

}  // namespace
