// The settings file's own group as a person edits it by hand: what a start
// reads from it, and what a save changes (its values) and keeps (every other
// byte, and how GKeyFile reads every line), on the bytes alone. The store's
// tests save through this on real files once.
#include "platform/glib/handedits.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tovik::handedits {
namespace {

constexpr std::string_view group = "Default";

std::string textOf(const SettingsStore::Section& keys, const char* key) {
  return keys.contains(key) ? keys.at(key) : "<none>";
}

// Every key of every group as GKeyFile, as other programs, reads the file,
// translations too: one "group/key=value" each, sorted; "<refused>" alone
// when GKeyFile refuses the file.
std::vector<std::string> glibReading(const std::string& file) {
  g_autoptr(GKeyFile) keys = g_key_file_new();
  if (!g_key_file_load_from_data(keys, file.data(), file.size(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
    return {"<refused>"};
  }
  std::vector<std::string> reading;
  g_auto(GStrv) groups = g_key_file_get_groups(keys, nullptr);
  for (gchar** name = groups; *name != nullptr; ++name) {
    g_auto(GStrv) names = g_key_file_get_keys(keys, *name, nullptr, nullptr);
    for (gchar** key = names; *key != nullptr; ++key) {
      g_autofree gchar* value = g_key_file_get_value(keys, *name, *key, nullptr);
      reading.push_back(std::string(*name) + "/" + *key + "=" + value);
    }
  }
  std::sort(reading.begin(), reading.end());
  return reading;
}

// A file as a person left it, hand-edited or as saved: the Length and Size a
// start reads from it ("<none>" for no value), and after a save of Length
// alone, Length as saved and Size as it was read.
TEST(HandEdits, ReadsTheGroupAsAPersonMeansIt) {
  using namespace std::string_literals;
  struct Row {
    std::string file;
    std::string length;
    std::string size;
  };
  const std::string none = "<none>";
  const Row rows[] = {
      // The layout QSettings writes, keys sorted.
      {"[Default]\nAudio=1\nAudioBit=64\nLength=90\nSize=7\nVidSize=550\n", "90", "7"},
      {"\xEF\xBB\xBF[Default]\r\nLength=90\r\nSize=7\r\n", "90", "7"},
      {"\xEF\xBB\xBF[ Default ]\r\n  Length =  90  ; minutes\r\n", "90", none},
      {"[Default]   ; my values\nLength=90\n", "90", none},
      {"[Default] # my values\nLength=90\n", "90", none},
      {"[Default]#mine\nLength=90\n", "90", none},
      {"[Default]x\nLength=90\n", none, none},
      {"[Default\nLength=90\n", none, none},
      {"; mine\n[Default]\n; Length=1\n# Length=2\nLength=90\n", "90", none},
      {"; mine\n# mine\n[Default]\n  ; lengths\nLength=90\n#Size=1\nSize=7\n", "90", "7"},
      {"[Default]\n  Length  =  90  \n\tSize\t=\t7\t\n", "90", "7"},
      {"  [ Default ]  \nLength=90\nSize=7\n", "90", "7"},
      {"[Default]\nLength=90 ; minutes\nSize=7;MB\n", "90", "7"},
      // Lines GKeyFile would refuse the whole file for are passed over alone.
      {"stray\n[Default]\nstray\nLe]ngth=1\nLength[de]=2\n=3\nEncoding=latin1\nLength=90\n", "90", none},
      {"stray\n[Default]\nstray line\nLength=90\n=\nSize=7\n", "90", "7"},
      {"Length=1\n[Other]\nEncoding=latin1\n[Bad[Group]\nLength=2\n[Default]\nkey[a b]=1\n"
       "Le]ngth=3\n\x0b[x]\nLength=90\n[\x01]\nSize=2\n[Default]\nSize=7\n",
       "90", "7"},
      {"[Default]\nLength=90\nSize=1\0\nSize=7\n"s, "90", "7"},
      // The last of duplicates, over two groups of the same name.
      {"[Default]\nLength=1\n[Other]\nLength=2\n[Default]\nSize=7\n", "1", "7"},
      {"[Default]\nLength=1\n[Other]\n[Default]\nLength=90\nSize=7\n", "90", "7"},
      {"[Default]\nLength=1\nLength=90\n", "90", none},
      {"[Default]\nLength=90\n[Bad\nLength=1\n", "90", none},
      // A backslash that starts no escape stands for itself on every release.
      {"[Default]\nLength=@Variant(\\0\\x7f\\t)\n", "@Variant(\\0\\x7f\t)", none},
      {"[Default]\nLength=90\\\n", "90\\", none},
      {"[Default]\nLength=\\s90\\\\\\s\n", " 90\\ ", none},
      {"[Default]\nLength=\"90\nSize=7\n", "\"90", "7"},
      {"[Default]\nLength=9\xff\nSize=7\n", none, "7"},
      {"[Defaults]\nLength=90\n", none, none},
      {"[default]\nlength=90\n", none, none},
      {"Length=90\n", none, none},
      {"[Default]\rLength=90\r", none, none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const SettingsStore::Section read = keysOf(row.file, group);
    EXPECT_EQ(textOf(read, "Length"), row.length);
    EXPECT_EQ(textOf(read, "Size"), row.size);
    // The store never replaces a file with a NUL byte in it.
    if (row.file.find('\0') == std::string::npos) {
      const SettingsStore::Section saved = keysOf(withValues(row.file, group, {{"Length", "45"}}), group);
      EXPECT_EQ(textOf(saved, "Length"), "45");
      EXPECT_EQ(textOf(saved, "Size"), row.size);
    }
  }
}

TEST(HandEdits, KeysOtherThanTheFiveAreReadToo) {
  const SettingsStore::Section keys = keysOf("[Default]\nGr\xC3\xB6\xC3\x9F"
                                             "e=3\nlast:dir=/tmp\nName[de]=x\n",
                                             group);
  EXPECT_EQ(keys, (SettingsStore::Section{{"Gr\xC3\xB6\xC3\x9F"
                                           "e",
                                           "3"},
                                          {"last:dir", "/tmp"}}));
}

TEST(HandEdits, PlainGroupIsAcceptedAndSettled) {
  const std::string files[] = {"[Default]\nLength=@Variant(\\0)\nx\\y=\\q\\\nEncoding=latin1\n",
                               "\xEF\xBB\xBF[ Default ] ; c\r\nk = v ; c\r\n\x0b[x]\nk=1\n"};
  for (const std::string& file : files) {
    const std::string plain = plainGroup(file, group);
    g_autoptr(GKeyFile) keys = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_data(keys, plain.data(), plain.size(), G_KEY_FILE_NONE, nullptr))
        << plain;
    EXPECT_EQ(plainGroup(plain, group), plain);
  }
}

TEST(HandEdits, SaveChangesTheValuesAndKeepsEveryOtherByte) {
  struct Row {
    std::string name;
    std::string file;
    std::string saved;
  };
  const SettingsStore::Section values = {{"Length", "45"}, {"Size", " 7 "}};
  const Row rows[] = {
      {"values of other groups with semicolons",
       "[Media]\nfiles=a.mkv;b.mkv;c.mkv;\nurl=http://h/?a=1;b=2\noptions=keyint=250;bframes=3\n\n"
       "[Default]\nLength=90\nSize=1\n",
       "[Media]\nfiles=a.mkv;b.mkv;c.mkv;\nurl=http://h/?a=1;b=2\noptions=keyint=250;bframes=3\n\n"
       "[Default]\nLength=45\nSize=\\s7\\s\n"},
      {"groups and keys GKeyFile accepts",
       "[R\xC3\xA9glages]\nGr\xC3\xB6\xC3\x9F"
       "e=3\n[Backup (old)]\nName=x\nName[de]=y\nlast:dir=/tmp\n"
       "[Default]\nLength=90\nSize=1\n",
       "[R\xC3\xA9glages]\nGr\xC3\xB6\xC3\x9F"
       "e=3\n[Backup (old)]\nName=x\nName[de]=y\nlast:dir=/tmp\n"
       "[Default]\nLength=45\nSize=\\s7\\s\n"},
      {"comment after the group name", "[Default]   ; my values\nLength=90\n",
       "[Default]   ; my values\nLength=45\nSize=\\s7\\s\n"},
      {"indentation, blanks and blank lines",
       "  # indented\n\n\n[Other]\n   ; indented\n  key  =  value  \n\n\n[Default]\n\n  Length = 90 ; "
       "minutes\n\n"
       "# about Last\n[Last]\n",
       "  # indented\n\n\n[Other]\n   ; indented\n  key  =  value  \n\n\n[Default]\n\n  Length=45 ; minutes\n"
       "Size=\\s7\\s\n\n# about Last\n[Last]\n"},
      {"lines GKeyFile refuses, kept as they stand",
       "stray\n[Default]\nstray\n=\nLength[de]=1\nLength=\nSize=1;old\n",
       "stray\n[Default]\nstray\n=\nLength[de]=1\nLength=45\nSize=\\s7\\s;old\n"},
      {"last of duplicates, over two groups",
       "[Default]\nLength=1\nSize=1\n[Other]\nLength=2\n[ Default ]\nLength=3\n",
       "[Default]\nLength=1\nSize=\\s7\\s\n[Other]\nLength=2\n[ Default ]\nLength=45\n"},
      {"byte-order mark and CRLF", "\xEF\xBB\xBF[Default]\r\nLength=90\r\n",
       "\xEF\xBB\xBF[Default]\r\nLength=45\r\nSize=\\s7\\s\r\n"},
      {"no line end at the end", "[Default]\nLength=90", "[Default]\nLength=45\nSize=\\s7\\s\n"},
      {"comment with # after the group name", "[Default] # mine\nLength=90\n",
       "[Default] # mine\nLength=45\nSize=\\s7\\s\n"},
      // GKeyFile reads a CR at the very end as part of the value, and drops
      // one before a line feed: a CRLF after it keeps "1\r".
      {"bare CR at the end of another group", "[Other]\nx=1\r",
       "[Other]\nx=1\r\r\n\n[Default]\nLength=45\nSize=\\s7\\s\n"},
      {"bare CR at the end of the group", "[Default]\nLength=90\nx=1\r",
       "[Default]\nLength=45\nx=1\r\r\nSize=\\s7\\s\n"},
      {"CRLF file without a line end at the end", "[Default]\r\nx=1",
       "[Default]\r\nx=1\r\nLength=45\r\nSize=\\s7\\s\r\n"},
      {"no group yet", "# mine\n[Other]\nx=1",
       "# mine\n[Other]\nx=1\n\n[Default]\nLength=45\nSize=\\s7\\s\n"},
      {"a broken group name is another group", "[Default]x\nLength=90\n",
       "[Default]x\nLength=90\n\n[Default]\nLength=45\nSize=\\s7\\s\n"},
      {"empty file", "", "[Default]\nLength=45\nSize=\\s7\\s\n"},
  };
  for (const Row& row : rows) {
    const std::string saved = withValues(row.file, group, values);
    EXPECT_EQ(saved, row.saved) << row.name;
    EXPECT_EQ(keysOf(saved, group).at("Size"), " 7 ") << row.name;
  }
}

TEST(HandEdits, SaveKeepsHowGKeyFileReadsEveryLine) {
  // Whatever line end each line has, the last one included, GKeyFile finds
  // every key of the saved file as before, and the value saved.
  struct Row {
    std::string name;
    std::string file;
  };
  const Row rows[] = {
      {"LF", "[Other]\nx=1\n\n[Default]\nSize=7\n"},
      {"CRLF", "[Other]\r\nx=1\r\n\r\n[Default]\r\nSize=7\r\n"},
      {"no line end at the end", "[Other]\nx=1\n\n[Default]\nSize=7"},
      {"bare CR at the end of another group", "[Default]\nSize=7\n[Other]\nx=1\r"},
      {"bare CR at the end without the group", "[Other]\nx=1\r"},
      {"bare CR at the end of the group", "[Other]\nx=1\n[Default]\nSize=7\r"},
      {"two CRs at the end", "[Other]\r\nx=1\r\r"},
      {"CR CR LF", "[Other]\r\nx=1\r\r\n[Default]\r\nSize=7\r\r\n"},
      {"CR inside a line", "[Other]\nx=1\ry=2\n[Default]\nSize=7\ra\r"},
      {"blank last line with a CR", "[Other]\nx=1\n\r"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> wanted = glibReading(row.file);
    ASSERT_NE(wanted, std::vector<std::string>{"<refused>"}) << row.name;
    wanted.emplace_back("Default/Length=45");
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(glibReading(withValues(row.file, group, {{"Length", "45"}})), wanted) << row.name;
  }
}

} // namespace
} // namespace tovik::handedits
