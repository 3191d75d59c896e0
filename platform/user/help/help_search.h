// The help engine's "Search" dialog: a keyword typed or picked among those that match it.
#pragma once

#include <string>
#include <vector>

#include "platform/user/help/help_document.h"
#include "platform/user/user_types.h"

namespace platform::user::help {

// Control ids: the typed word and the buttons of the keywords that match it.
inline constexpr int kSearchWordId = 1201;
inline constexpr int kFirstKeywordId = 1210;
inline constexpr int kKeywordButtons = 6;

// Runs "Search" over `document`'s keywords, starting with `typed`; the topics of the keyword
// chosen with Show Topics (and the keyword in *chosen), empty when the user cancelled.
std::vector<int> RunSearchDialog(HWND owner, const HelpDocument& document, const std::string& typed,
                                 std::string* chosen);

}  // namespace platform::user::help
