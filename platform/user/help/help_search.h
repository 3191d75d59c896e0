// The help engine's "Search" dialog: a keyword typed or picked from the list of every keyword,
// then one of its topics.
#pragma once

#include <string>

#include "platform/user/help/help_document.h"
#include "platform/user/user_types.h"

namespace platform::user::help {

// Control ids: the typed word, the list of keywords, the list of the chosen keyword's topics and
// Go To (Show Topics is IDOK).
inline constexpr int kSearchWordId = 1201;
inline constexpr int kKeywordListId = 1202;
inline constexpr int kTopicListId = 1203;
inline constexpr int kGoToId = 1204;

// Runs "Search" over `document`'s keywords, starting with `typed`; the index of the topic chosen
// with Go To (and its keyword in *chosen), -1 when the user cancelled.
int RunSearchDialog(HWND owner, const HelpDocument& document, const std::string& typed,
                    std::string* chosen);

}  // namespace platform::user::help
