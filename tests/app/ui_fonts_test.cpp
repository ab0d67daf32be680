// Faces found at run time among the installed fonts, with a stand-in.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/ui_fonts.h"
#include "engine/core/log.h"

TEST(UiFonts, InstalledFacesAreFoundByNameAndMissingOnesFallBack) {
  // The install script brings the DejaVu family.
  EXPECT_TRUE(app::FindFontFile("DejaVuSans-Bold").ends_with("/DejaVuSans-Bold.ttf"));
  EXPECT_EQ(app::FindFontFile("NoSuchFace"), "");

  ImGui::CreateContext();
  app::UiFonts fonts;
  fonts.Init();
  ImFont* regular = fonts.Regular(20);
  ASSERT_NE(regular, nullptr);
  EXPECT_NE(fonts.Regular(20), fonts.Regular(80));  // a large size for titles
  EXPECT_NE(fonts.Bold(20), regular);
  // A face the skin names but the system lacks: text still draws, in the regular face,
  // and after loading it is reported once.
  EXPECT_EQ(fonts.Get("NoSuchFace", 20), regular);
  EXPECT_TRUE(fonts.LoadRequested());
  EXPECT_FALSE(fonts.LoadRequested());
  EXPECT_NE(fonts.Get("NoSuchFace", 20), nullptr);
  EXPECT_EQ(engine::Log::Count("Font \"NoSuchFace\" is not installed; text uses the built-in font"), 1u);
  ImGui::DestroyContext();
}
