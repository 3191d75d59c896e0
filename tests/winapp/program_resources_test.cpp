// The program's resources are its own: the loaders reach them only through the handle its table
// was registered under.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"

namespace {

// Asks the loaders for the same string with no handle, with another table's handle and with the
// program's own, and only the last finds it.
const char kFirst[] = "first";
const platform::ResourceEntry kTable[] = {
    {RT_STRING, MAKEINTRESOURCE(7), kFirst},
};

TEST(InstanceResources, TheProgramsResourcesAreNotReachedWithoutItsHandle) {
  const HINSTANCE kova = resources::RegisterKovaResources();
  ASSERT_NE(kova, nullptr);
  EXPECT_EQ(resources::RegisterKovaResources(), kova);
  // Starts uninitialised, so the empty string expected below has to be written by the failing
  // LoadString itself.
  char buffer[64];
  EXPECT_EQ(LoadString(nullptr, IDS_REGISTER_CLASS_FAILED, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  // A valid handle of another table must not fall back to the program's strings.
  EXPECT_EQ(LoadString(platform::RegisterInstance(kTable, 1), IDS_REGISTER_CLASS_FAILED, buffer,
                       sizeof buffer),
            0);
  // The same id now loads, so the zeros above came from the handle and not from a missing string.
  EXPECT_GT(LoadString(kova, IDS_REGISTER_CLASS_FAILED, buffer, sizeof buffer), 0);
  EXPECT_EQ(LoadBitmap(nullptr, "HARDDSK"), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, "KOVA"), nullptr);
  EXPECT_EQ(LoadMenu(nullptr, "KOVA"), nullptr);
  EXPECT_EQ(LoadBitmap(kova, MAKEINTRESOURCE(1)), nullptr) << "a number where pictures have names";
}

}  // namespace
