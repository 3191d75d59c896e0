// The string table of the Windows edition.
#include "platform/user/resources.h"

namespace platform::user {

const StringResource kStringResources[] = {
    {1, "Error registering window class"},
    {2, "Window creation failed!"},
};
const int kStringResourceCount = 2;

}  // namespace platform::user
