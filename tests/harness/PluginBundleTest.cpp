/*
 * Checks that harness::PluginBundle::Open accepts a bundle folder (with or without a trailing
 * slash) or the module file inside it. All three must resolve to the same module and to a hosted
 * instance that an OfflineRenderer can prepare and play. A missing path, or a file that is not a
 * library, must be refused with a one-line error that names the cause.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"

TEST(PluginBundle, LoadsAFolderOrItsModuleAndPlaysIt) {
  // FAKE_BUNDLE_DIR is joined to "/" by literal concatenation, so the middle case differs from the
  // first only by the trailing slash.
  for (const std::string path : {FAKE_BUNDLE_DIR, FAKE_BUNDLE_DIR "/", FAKE_BUNDLE_PATH}) {
    SCOPED_TRACE(path);
    std::string error;
    auto bundle = harness::PluginBundle::Open(path, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->ModulePath(), FAKE_BUNDLE_PATH);
    EXPECT_STREQ(bundle->Class().name, "Fake Synth");
    harness::HostedInstance& instance = bundle->Instance();
    EXPECT_EQ(instance.PluginParameterCount(), 5);
    EXPECT_EQ(instance.GetProgramCount(), 3);

    harness::OfflineRenderer renderer(instance);
    ASSERT_TRUE(renderer.Prepare(44100.0, 32));
    double last = 0.0;
    // The callback keeps the last left sample of each block it receives, so after rendering 100
    // frames of an empty score, last holds the final left sample written.
    ASSERT_TRUE(renderer.Render(harness::Score(), 100, 120.0, [&](const double* left, const double*, int n) {
      last = left[n - 1];
      return true;
    }));
    EXPECT_EQ(last, 0.5);
  }
}

TEST(PluginBundle, RefusesWhatIsNoPluginWithAReason) {
  const std::string notALibrary = testing::TempDir() + "not-a-plugin.so";
  // The file exists and holds plain text, so the path is found but cannot be loaded as a shared
  // library.
  std::ofstream(notALibrary) << "text";
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {testing::TempDir() + "missing.vst3", "no plug-in at"},
      {notALibrary, "cannot load plug-in"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(harness::PluginBundle::Open(c.path, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // An error must fit on one line, with no newline anywhere in it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}
