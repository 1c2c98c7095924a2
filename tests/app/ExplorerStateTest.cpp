/*
 * Tests the explorer's folder state through its public results: the back/forward history, the
 * saved favourites, the folder listing filter and the trailing-slash folder comparison. Each test
 * builds its own state, and the favourites and listing tests work inside a fresh TempFolder. The
 * history checks depend on visit order, because twenty-one visits run before the revisit of
 * "/f5/".
 */
#include "app/ExplorerState.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

TEST(ExplorerState, HistoryKeepsTwentyAndRevisitsOnlyMove) {
  TFolderHistory h;
  EXPECT_EQ(h.Index(), -1);
  EXPECT_FALSE(h.CanBack());
  // Twenty-one visits into a history bounded at 20 drop "/f0", which leaves "/f1" to "/f20" with
  // the index on the newest entry, 19.
  for (int i = 0; i < 21; ++i) h.Visit("/f" + std::to_string(i));
  ASSERT_EQ(h.Folders().size(), 20u);
  EXPECT_EQ(h.Folders().front(), "/f1");
  EXPECT_EQ(h.Index(), 19);
  h.Visit("/f5/");  // known: the index moves, nothing is added
  EXPECT_EQ(h.Folders().size(), 20u);
  // With "/f0" gone, "/f5" sits at position 4, and the trailing slash does not stop the match.
  EXPECT_EQ(h.Index(), 4);
  EXPECT_TRUE(h.CanForward());
  EXPECT_EQ(h.BackList().front().second, "/f4");
  EXPECT_EQ(h.ForwardList().front().second, "/f6");
  // Back from 4 gives "/f4" and Forward returns to "/f5". GoTo(0) lands on the oldest entry, so
  // the next Back has nowhere to go and yields an empty string.
  EXPECT_EQ(h.Back(), "/f4");
  EXPECT_EQ(h.Forward(), "/f5");
  EXPECT_EQ(h.GoTo(0), "/f1");
  EXPECT_EQ(h.Back(), "");
}

TEST(ExplorerState, FavouritesStaySortedBoundedAndSurviveASave) {
  TempFolder tmp;
  const std::string file = tmp.Path() + "/favorites.dat";
  TFavoriteFolders fav;
  fav.Load(file);  // missing: empty
  EXPECT_TRUE(fav.Folders().empty());
  EXPECT_TRUE(fav.Add("/b"));
  EXPECT_TRUE(fav.Add("/A"));
  // "/b/" is the same folder as "/b", so Add reports false.
  EXPECT_FALSE(fav.Add("/b/"));
  EXPECT_EQ(fav.Folders(), (std::vector<std::string>{"/A", "/b"}));
  // Nineteen more names make 21 entries, one over the bound of 20, so one entry must go.
  for (int i = 10; i < 29; ++i) fav.Add("/z" + std::to_string(i));
  EXPECT_EQ(fav.Folders().size(), 20u);
  EXPECT_EQ(fav.Folders().front(), "/b");  // "/A" was first in sorted order
  fav.Remove("/b");
  fav.Save(file);
  TFavoriteFolders again;
  again.Load(file);
  EXPECT_EQ(again.Folders(), fav.Folders());
}

TEST(ExplorerState, ListingShowsRegularFilesAndFoldersOnly) {
  TempFolder tmp;
  namespace fs = std::filesystem;
  const std::string d = tmp.Path();
  fs::create_directory(d + "/sub");
  for (const char* name : {"a.c", "B.H", "c.txt", ".hidden.c"}) std::ofstream(d + "/" + name) << "x";
  ASSERT_EQ(mkfifo((d + "/pipe.c").c_str(), 0600), 0);
  fs::create_symlink(d, d + "/loop");          // a link to its own folder is listed, never walked
  fs::create_symlink(d + "/none", d + "/x.c");  // dangling
  fs::create_symlink("/dev/null", d + "/null.c");
  // The fifo, the dangling link and the device link are left out even though they match "*.c".
  // "c.txt" fails both patterns, "B.H" matches "*.h" regardless of case, and the self-link shows
  // as a folder.
  TFolderListing all = ListFolder(d, "*.c;*.h", false);
  EXPECT_EQ(all.Files, (std::vector<std::string>{"a.c", "B.H"}));
  EXPECT_EQ(all.Folders, (std::vector<std::string>{"loop", "sub"}));
  EXPECT_EQ(ListFolder(d, "*.c", true).Files, (std::vector<std::string>{".hidden.c", "a.c"}));
  // An empty pattern lists the three visible regular files: a.c, B.H and c.txt.
  EXPECT_EQ(ListFolder(d, "", false).Files.size(), 3u);
  EXPECT_TRUE(ListFolder(d + "/missing", "*.*", false).Files.empty());
}

TEST(ExplorerState, SameFolderIgnoresOneTrailingSlash) {
  EXPECT_TRUE(SameFolder("/a/b/", "/a/b"));
  EXPECT_TRUE(SameFolder("/", "/"));
  EXPECT_FALSE(SameFolder("/a/B", "/a/b"));
}
