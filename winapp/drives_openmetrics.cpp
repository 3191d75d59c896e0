/*
 * Turns drive facts into one OpenMetrics text of gauges. DrivesOpenMetrics drops the hidden
 * drives, then for one family after another writes the header lines through Family and runs over
 * the same list for the samples, whose braces come from Labels. The families are finished one at a
 * time because the format wants the samples of a metric together, not grouped by drive.
 */
#include <string>

#include "survey/report_format.h"
#include "winapp/machine_output.h"
#include "winapp/output_text.h"

namespace {

constexpr uint64_t kMegabyteBytes = static_cast<uint64_t>(kBytesPerMegabyte);

std::string Labels(const DriveFacts& d, const char* extra = nullptr) {
  std::string labels = "{drive=" + MetricLabelValue(std::string(1, d.letter) + ":") +
                       ",mount=" + MetricLabelValue(ValidUtf8(d.mountPoint)) +
                       ",kind=" + MetricLabelValue(DriveKindWord(d.symbol));
  // `extra` goes in as it stands, so the caller passes a finished pair with its value already
  // quoted, such as limit="free".
  if (extra != nullptr)
    labels += std::string(",") + extra;
  return labels + "}";
}

void Family(std::string& out, const char* name, const char* unit, const char* help) {
  out += std::string("# TYPE ") + name + " gauge\n";
  if (unit != nullptr)
    out += std::string("# UNIT ") + name + " " + unit + "\n";
  out += std::string("# HELP ") + name + " " + help + "\n";
}

}  // namespace

std::string DrivesOpenMetrics(const std::vector<DriveFacts>& drives) {
  // The pointers lead into `drives`, which outlives them; the order of the drives is kept.
  std::vector<const DriveFacts*> shown;
  for (const DriveFacts& d : drives)
    if (!d.hidden)
      shown.push_back(&d);
  std::string out;
  // With `measuredOnly` an offline drive gets no sample, so no figure is given for a drive that
  // did not answer.
  const auto each = [&](bool measuredOnly, auto&& sample) {
    for (const DriveFacts* d : shown)
      if (!measuredOnly || !d->offline)
        sample(*d);
  };
  Family(out, "ovametric_size_bytes", "bytes", "Usable size of the drive.");
  each(true, [&](const DriveFacts& d) {
    out += "ovametric_size_bytes" + Labels(d) + " " + std::to_string(d.totalBytes) + "\n";
  });
  Family(out, "ovametric_free_bytes", "bytes", "Free space of the drive.");
  each(true, [&](const DriveFacts& d) {
    out += "ovametric_free_bytes" + Labels(d) + " " + std::to_string(d.freeBytes) + "\n";
  });
  Family(out, "ovametric_offline", nullptr, "1 when the drive did not answer the survey.");
  each(false, [&](const DriveFacts& d) {
    out += "ovametric_offline" + Labels(d) + (d.offline ? " 1\n" : " 0\n");
  });
  Family(out, "ovametric_free_limit_bytes", "bytes", "Free-space limit set for the drive.");
  each(false, [&](const DriveFacts& d) {
    // A limit of 0 writes no sample, though the family's header lines stay.
    if (d.freeLimit > 0)
      out += "ovametric_free_limit_bytes" + Labels(d) + " " +
             std::to_string(static_cast<uint64_t>(d.freeLimit) * kMegabyteBytes) + "\n";
  });
  Family(out, "ovametric_free_limit_percent", nullptr, "Percent-free limit set for the drive.");
  each(false, [&](const DriveFacts& d) {
    if (d.percentLimit > 0)
      out +=
          "ovametric_free_limit_percent" + Labels(d) + " " + std::to_string(d.percentLimit) + "\n";
  });
  Family(out, "ovametric_under_limit", nullptr,
         "1 while the drive is at or under the limit, as the window's alarm sees it.");
  each(true, [&](const DriveFacts& d) {
    out += "ovametric_under_limit" + Labels(d, "limit=\"free\"") + (d.underFree ? " 1\n" : " 0\n");
    out += "ovametric_under_limit" + Labels(d, "limit=\"percent\"") +
           (d.underPercent ? " 1\n" : " 0\n");
  });
  // OpenMetrics demands this end marker; without it a reader takes the text as cut off.
  return out + "# EOF\n";
}
