// The help engine's own help file, how to use help: what the help window's "How to Use Help" and
// HELP_HELPONHELP show, whatever help files a program brought.
#include "platform/user/help/help_files.h"

namespace platform::user::help {

// Defines the text FindHelpFile hands out under kHelpOnHelp when no registered file has that name.
// The extern declaration in help_files.h gives this array external linkage, which a const at
// namespace scope otherwise lacks. Inside, @topic starts a topic with its id and title, @keys
// lists keywords split by semicolons, and [text](id) is a link. Every linked id must match a
// @topic, since FollowLink ignores an unknown target. The contents topic must stay first, as the
// Contents button shows topic 0. The keyboard topic describes what KeyDown and WM_SYSCHAR do, so
// they change together.
const char kHelpOnHelpText[] =
    R"ovahelp(; Help on using Help, the help engine's own file: what the engine shows as WINHELP.HLP.

@file How to Use Help

@topic contents Contents for How to Use Help
Help shows the help of a program as topics. Choose a topic:

- [Moving between topics](links)
- [Searching for a topic](search)
- [The Help buttons](buttons)
- [Using the keyboard](keys)
- [Closing Help](closing)

@topic links Moving between topics
@keys links; jump; green text; topics
Words shown in green and underlined are links. Click a link to go to the topic it names.

Choose Contents to see the list of topics again, and Back to go to the topic you saw before.

When a topic is longer than the window, use the scroll bar at the right, or the arrow keys and Page Up and Page Down.

@topic search Searching for a topic
@keys search; keywords; find; Show Topics; Go To
Choose Search to find topics by keyword:

- Type the start of a word. The list of keywords below it moves to the first keyword that begins with what you typed. You can also pick a keyword in the list, with the mouse or with the Up and Down keys.
- Choose Show Topics, or double-click the keyword. The topics that have it are listed at the bottom.
- Pick a topic and choose Go To, or double-click the topic.

@topic buttons The Help buttons
@keys buttons; Contents; Back; Search
- Contents: the list of the help's topics.
- Search: finds topics by keyword ([Searching for a topic](search)).
- Back: the topic you saw before this one.

@topic keys Using the keyboard
@keys keyboard; keys; Tab; Enter
- Tab and Shift+Tab: mark the next or the previous link.
- Enter: go to the marked link.
- Up, Down, Page Up, Page Down, Home, End: move through a long topic.
- Alt+C, Alt+S, Alt+B: Contents, Search, Back.
- F1: this help on using Help.

@topic closing Closing Help
@keys close; exit; quit
Choose Exit in the File menu, or close the Help window as any other window. Help also closes when the program whose help it shows ends.
)ovahelp";

}  // namespace platform::user::help
