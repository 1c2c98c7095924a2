// The site list, its file, the credential store and the take-over of old settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/VelIniFile.h"
#include "ftp/FTPCredentials.h"
#include "ftp/uFTPSite.h"
#include "TempDir.h"

// A new site defaults to port 21, active mode and a 15-second timeout. The file lists the elements
// in alphabetical order, with tab indents, CRLF line ends and no final newline.
TEST(FTPSite, NewSiteDefaultsAndFileLayout) {
  TempDir dir;
  TFTPSites sites;
  TFTPSite& site = sites.Add();
  EXPECT_EQ(site.Port, 21);
  EXPECT_FALSE(site.Passive);
  EXPECT_EQ(site.ReadTimeOut, 15);
  EXPECT_TRUE(site.Name.empty() && site.Host.empty() && site.UserName.empty() && site.Password.empty());
  sites.SaveToFile(dir / "ftpsites.xml");
  EXPECT_EQ(ReadBytes(dir / "ftpsites.xml"),
            "<?xml version = \"1.0\" ?><TFTPSites>\r\n\t<TFTPSite>\r\n\t\t<Host></Host>\r\n"
            "\t\t<InitialRemoteDir></InitialRemoteDir>\r\n\t\t<Name></Name>\r\n\t\t<Passive>False</Passive>\r\n"
            "\t\t<Password></Password>\r\n\t\t<Port>21</Port>\r\n\t\t<ReadTimeOut>15</ReadTimeOut>\r\n"
            "\t\t<UserName></UserName>\r\n\t\t<UseTLS>False</UseTLS>\r\n\t</TFTPSite>\r\n</TFTPSites>");
  struct stat st {};
  ASSERT_EQ(stat((dir / "ftpsites.xml").c_str(), &st), 0);
  // Only the owner may read or write the site file (mode 0600).
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Names must match exactly, case included. IndexOfName gives -1 and FindByName gives null for a
// missing name.
TEST(FTPSite, NamesAreCaseSensitive) {
  TFTPSites sites;
  sites.Add().Name = "Home";
  sites.Add().Name = "home";
  EXPECT_EQ(sites.IndexOfName("Home"), 0);
  EXPECT_EQ(sites.IndexOfName("home"), 1);
  EXPECT_EQ(sites.IndexOfName("HOME"), -1);
  EXPECT_EQ(sites.FindByName("nowhere"), nullptr);
}

// For lengths 0 to 255, the test bytes are (i*37+length)&0xFF; length 3 gives 3, 40 and 77. Each
// byte must come out as two uppercase hex digits and round trip unchanged.
TEST(FTPSite, ScrambleRoundTripsAndStaysHex) {
  for (size_t length = 0; length <= 255; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>((i * 37 + length) & 0xFF);
    const std::string scrambled = Scramble(plain);
    ASSERT_EQ(scrambled.size(), 2 * length);
    ASSERT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    ASSERT_EQ(Unscramble(scrambled), plain) << length;
  }
  EXPECT_EQ(Scramble("abcde").size(), 10u);
  EXPECT_EQ(Unscramble(Scramble("abcde") + "7"), "abcde");  // an odd last character is ignored
  // A non-hex pair throws std::invalid_argument, while UnscrambleOrEmpty turns the same input into
  // an empty string.
  EXPECT_THROW(Unscramble("ZZ"), std::invalid_argument);
  EXPECT_EQ(UnscrambleOrEmpty("ZZ"), "");
  // A stream: changing byte k changes nothing before it.
  EXPECT_EQ(Scramble("secret").substr(0, 6), Scramble("secXet").substr(0, 6));
}

// The site holds the scrambled password in memory. Saving splits it off, so neither the clear nor
// the scrambled form reaches the site file.
TEST(FTPSite, FileKeepsNoPasswordAndTheStoreDoes) {
  TempDir dir;
  TFileCredentialStore store(dir / "ftpcredentials");
  TFTPSites sites;
  TFTPSite& work = sites.Add();
  work.Name = "work";
  work.Host = "ftp.example.com";
  work.UserName = "kim";
  work.Password = Scramble("s3cret-비번");
  sites.Add().Name = "anon";
  sites.SaveToFile(dir / "ftpsites.xml");
  sites.SavePasswords(store);
  // The store file sits in the same folder, so this also shows the store keeps no clear password.
  EXPECT_FALSE(FolderHolds(dir.Path(), "s3cret"));
  EXPECT_EQ(ReadBytes(dir / "ftpsites.xml").find(Scramble("s3cret-비번")), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((dir / "ftpcredentials").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TFTPSites read;
  ASSERT_TRUE(read.LoadFromFile(dir / "ftpsites.xml"));
  ASSERT_EQ(read.Count(), 2);
  // Loading the file gives sites with no password until LoadPasswords fills them from the store.
  EXPECT_TRUE(read[0].Password.empty());
  read.LoadPasswords(store);
  EXPECT_EQ(Unscramble(read[0].Password), "s3cret-비번");
  EXPECT_EQ(read[0].Host, "ftp.example.com");
  EXPECT_TRUE(read[1].Password.empty());

  // A deleted site takes its password with it.
  read.Delete(0);
  // Saving passwords also drops store entries for sites no longer in the list.
  read.SavePasswords(store);
  EXPECT_FALSE(store.Lookup(SiteCredentialKey("work")).has_value());
}

// A foreign root element, binary junk and an empty file must each fail, report a problem and leave
// the list as it was.
TEST(FTPSite, DamagedOrForeignFileNeverEmptiesTheList) {
  TempDir dir;
  TFTPSites sites;
  sites.Add().Name = "keep";
  for (const char* content : {"<?xml version = \"1.0\" ?><TVelTools>\r\n</TVelTools>", "garbage \x01\x02", ""}) {
    WriteBytes(dir / "ftpsites.xml", content);
    std::string problem;
    EXPECT_FALSE(sites.LoadFromFile(dir / "ftpsites.xml", &problem)) << content;
    EXPECT_FALSE(problem.empty());
    ASSERT_EQ(sites.Count(), 1);
    EXPECT_EQ(sites[0].Name, "keep");
  }
  // A missing file changes nothing and is no failure.
  EXPECT_TRUE(sites.LoadFromFile(dir / "missing.xml"));
  EXPECT_EQ(sites.Count(), 1);
}

// Each old "SITE : name" section becomes a site. A non-numeric PORT falls back to 21 and a missing
// USER becomes "anonymous".
TEST(FTPSite, OldSettingsSectionsAreTakenOverOnce) {
  TempDir dir;
  TVelIniFile ini(dir / "QUOREDIT.INI");
  WriteBytes(dir / "QUOREDIT.INI",
             "[General]\nX=1\n[SITE : work]\nADDR=h1\nPORT=abc\n[SITE : home]\nADDR=h2\nUSER=lee\nPASSIVE=True\n"
             "TIMEOUT=30\nREMDIR=/pub\nPASSWORD=" + Scramble("pw") + "\n");
  // The INI object was created before the file was written, so it must reload to see the sections.
  ini.Reload();
  TFTPSites sites;
  EXPECT_EQ(sites.TakeOverOldSites(ini), 2);
  ASSERT_EQ(sites.Count(), 2);
  EXPECT_EQ(sites[0].Name, "work");
  EXPECT_EQ(sites[0].UserName, "anonymous");
  EXPECT_EQ(sites[0].Port, 21);
  EXPECT_EQ(sites[1].Name, "home");
  EXPECT_TRUE(sites[1].Passive);
  EXPECT_EQ(sites[1].ReadTimeOut, 30);
  EXPECT_EQ(sites[1].InitialRemoteDir, "/pub");
  EXPECT_EQ(Unscramble(sites[1].Password), "pw");
  // The file is opened again to show the old sections are gone from disk, while other sections
  // stay.
  TVelIniFile again(dir / "QUOREDIT.INI");
  EXPECT_FALSE(again.SectionExists("SITE : work"));
  EXPECT_FALSE(again.SectionExists("SITE : home"));
  EXPECT_TRUE(again.SectionExists("General"));
  EXPECT_EQ(sites.TakeOverOldSites(again), 0);  // a list with sites takes nothing
}

// The desktop keyring through libsecret; runs where a Secret Service answers (the suite starts
// a private one for it), and keeps to items of its own.
TEST(FTPCredentials, SecretServiceKeepsAndForgets) {
  // Skipped, not failed, where no Secret Service answers.
  if (!TSecretServiceStore::Available()) GTEST_SKIP() << "no Secret Service on the session bus";
  TSecretServiceStore store("quoredit-test");
  // Removes items left over from an earlier run under this store's own name.
  for (const std::string& key : store.Keys()) store.Remove(key);
  store.Store("site:work", "Keyring-pw-1");
  // A second key, which the site list below lacks.
  store.Store("site:\xEC\xA7\x91", "second");
  EXPECT_EQ(store.Lookup("site:work").value_or(""), "Keyring-pw-1");
  EXPECT_EQ(store.Keys().size(), 2u);
  TFTPSites sites;
  sites.Add().Name = "work";
  sites.LoadPasswords(store);
  EXPECT_EQ(Unscramble(sites[0].Password), "Keyring-pw-1");
  sites.SavePasswords(store);  // the other site is gone from the list, and from the keyring
  EXPECT_FALSE(store.Lookup("site:\xEC\xA7\x91").has_value());
  store.Remove("site:work");
  EXPECT_TRUE(store.Keys().empty());
}
