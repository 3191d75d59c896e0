// A program's resources found through its instance handle.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

// Registers one small resource table and checks which data a lookup by instance handle, name and
// type finds, comparing addresses with these arrays, so that a hit must be the registered data
// itself and not a copy.
const char kFirst[] = "first";
const char kSecond[] = "second";
const char kNamed[] = "named";
const platform::ResourceEntry kTable[] = {
    {RT_STRING, MAKEINTRESOURCE(7), kFirst},
    {RT_STRING, MAKEINTRESOURCE(8), kSecond},
    {RT_BITMAP, "Seven", kNamed},
};

TEST(InstanceResources, TheLoadersFindOnlyWhatTheInstanceRegistered) {
  const HINSTANCE own = platform::RegisterInstance(kTable, 3);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(platform::RegisterInstance(kTable, 3), own) << "the same table, the same handle";
  // A count of zero gives no handle, even for a table that is already registered.
  EXPECT_EQ(platform::RegisterInstance(kTable, 0), nullptr);

  // A null `found` stands for a miss.
  struct Case {
    HINSTANCE instance;
    LPCSTR name;
    UINT type;
    const void* found;
  } cases[] = {
      {own, MAKEINTRESOURCE(7), RT_STRING, kFirst},
      {own, MAKEINTRESOURCE(8), RT_STRING, kSecond},
      {own, MAKEINTRESOURCE(9), RT_STRING, nullptr},
      {own, "seven", RT_BITMAP, kNamed},  // text names match without regard to case
      {own, "Seven", RT_ICON, nullptr},   // another type
      {own, MAKEINTRESOURCE(7), RT_BITMAP, nullptr},
      {own, "7", RT_STRING, nullptr},  // a text never matches a number
      {own, nullptr, RT_STRING, nullptr},
      {nullptr, MAKEINTRESOURCE(7), RT_STRING, nullptr},
      {reinterpret_cast<HINSTANCE>(const_cast<char*>(kFirst)), MAKEINTRESOURCE(7), RT_STRING,
       nullptr},  // not an instance handle
  };
  // The name is streamed only when it is text: a number packed by MAKEINTRESOURCE, or a null name,
  // is no address a string could be read from.
  for (const Case& c : cases)
    EXPECT_EQ(platform::FindResourceData(c.instance, c.name, c.type), c.found)
        << (IS_INTRESOURCE(c.name) ? "number" : c.name) << " type " << c.type;
}

}  // namespace
