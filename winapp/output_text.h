// Text for programs that read ovametric's output: what a drive says (its label in code page 437,
// its mount point in whatever bytes the mount table holds) as valid UTF-8, quoted for JSON or for
// an OpenMetrics label.
#pragma once

#include <string>
#include <string_view>

// The code page 437 bytes of a DOS text (a volume label) in UTF-8.
std::string Cp437TextToUtf8(std::string_view text);
// `text` with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// A JSON string literal, quotes included, of valid UTF-8 `text`.
std::string JsonString(std::string_view text);
// An OpenMetrics label value, quotes included: backslash, double quote and line feed escaped.
std::string MetricLabelValue(std::string_view text);
