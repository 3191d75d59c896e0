// The home folder read from a file laid out as /etc/passwd, as the static ova reads it when HOME
// is not set.
#include "platform/base/login_home.h"

#include <gtest/gtest.h>

namespace {

TEST(HomeFolderInPasswd, TheLineOfTheUserGivesItsSixthField) {
  const std::string passwd =
      "# local users\n"
      "root:x:0:0:root:/root:/bin/bash\n"
      "\n"
      "ann:x:1000:1000:Ann,,,:/home/ann:/bin/sh\n"
      "bob:x:10001:100::/srv/bob:\n"  // a uid that 1000 is the start of
      "short:x:1002:1002\n"           // too few fields: no home
      "nohome:x:1003:1003:::/bin/false\n"
      "last:x:1004:1004::/home/last";  // no newline at the end
  const struct {
    unsigned uid;
    const char* home;
  } cases[] = {{0, "/root"}, {1000, "/home/ann"},  {10001, "/srv/bob"}, {1002, ""},
               {1003, ""},   {1004, "/home/last"}, {4242, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(platform::HomeFolderInPasswd(passwd, c.uid), c.home) << c.uid;
  EXPECT_EQ(platform::HomeFolderInPasswd("", 0), "");
}

}  // namespace
