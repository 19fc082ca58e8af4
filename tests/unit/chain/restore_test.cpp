/*
 * Runs restore_from_handover on real files in a scratch folder and checks what it leaves behind:
 * the pending error, the working directory, the file, the screen and the shortened text. On a good
 * start the file is read and deleted, its records reach the screen and its folder is entered. A
 * file that cannot be opened or is refused raises an error and stays, while a folder that cannot
 * be entered raises none. The text loses its suffix in all these cases, and only a plain start
 * leaves it alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "runtime/chain/handover_file.h"
#include "runtime/chain/restore.h"
#include "runtime/screen/screen_inspect.h"
#include "tests/unit/chain/handover_writer.h"
#include "tests/unit/chain/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using chain_test::handover_writer;

constexpr char handover_name[] = "chainABC.tmp";
// 20 characters of tag and 12 of name, the shortest text that counts as a chained start.
const std::string chained_suffix = std::string("(unique-tag:=/@*$+-)") + handover_name;

// Each test starts in the scratch folder with an empty subfolder "target", so relative names in
// the tests and in the hand-over file resolve there.
class RestoreFromHandover : public chain_test::scratch_folder_test {
 protected:
  void SetUp() override {
    scratch_folder_test::SetUp();
    fs::create_directory("target");
  }

  // A hand-over file that asks for `folder` and for screen mode 13.
  static void write_handover(const std::string& folder, const std::string& name = handover_name) {
    handover_writer w;
    w.first_word().folder(folder).screen_mode(13).last_word();
    w.save(name);
  }

  // Whether the file's record reached the screen.
  static bool screen_restored() { return screen::inspect_screen().mode == 13; }

  static std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Looks at the entry itself and does not follow links, so a dangling link still counts as
  // present.
  static bool exists_at_all(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
  }
};

TEST_F(RestoreFromHandover, EntersFolderDeletesFileAndDropsSuffix) {
  struct row {
    const char* name;
    std::string text;
    std::string shortened;
    bool absolute_folder;
  };
  const row rows[] = {
      {"exactly 32", chained_suffix, "", false},
      {"33 and more", "-a b " + chained_suffix, "-a b", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The row before ended inside "target" and left its mode on the screen, so both are put back,
    // or this row could pass on old state.
    fs::current_path(scratch());
    core::reset_errors_for_tests();
    screen::reset_for_tests();
    const fs::path target = scratch() / "target";
    write_handover(r.absolute_folder ? target.string() : "target");
    std::string text = r.text;

    chain::restore_from_handover(text);

    EXPECT_EQ(pending_error.load(), 0);
    EXPECT_EQ(fs::current_path(), target);
    EXPECT_FALSE(exists_at_all(scratch() / handover_name));
    EXPECT_EQ(text, r.shortened);
    EXPECT_TRUE(screen_restored());
  }
}

// An absent file acts as an empty one: no folder, no records and no error. Nothing is left on
// disk, and the text is still shortened.
TEST_F(RestoreFromHandover, MissingFileIsCreatedReadEmptyAndDeleted) {
  std::string text = "x " + chained_suffix;
  chain::restore_from_handover(text);
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_EQ(fs::current_path(), scratch());
  EXPECT_FALSE(exists_at_all(handover_name));
  EXPECT_EQ(screen::inspect_screen().mode, 0);
  EXPECT_EQ(text, "x");
}

TEST_F(RestoreFromHandover, MissingFileThatCannotBeCreatedRaisesAnError) {
  chain_test::without_root(scratch(), [&] {
    // Mode 0500 takes away the right to add entries to the folder. Root would ignore that, which
    // is why the body runs without it.
    ASSERT_EQ(::chmod(scratch().c_str(), 0500), 0);
    std::string text = chained_suffix;
    chain::restore_from_handover(text);
    EXPECT_EQ(pending_error.load(), chain::error_path_file_access);
    EXPECT_FALSE(exists_at_all(handover_name));
    EXPECT_EQ(fs::current_path(), scratch());
    EXPECT_EQ(text, "");
  });
}

TEST_F(RestoreFromHandover, FailedDeletionStillEntersTheFolder) {
  chain_test::without_root(scratch(), [&] {
    // The file has to be written before the folder becomes read-only. Deleting needs write
    // permission on the folder and not on the file, so reading works and only the deletion fails.
    write_handover("target");
    ASSERT_EQ(::chmod(scratch().c_str(), 0500), 0);
    std::string text = chained_suffix;
    chain::restore_from_handover(text);
    EXPECT_EQ(pending_error.load(), chain::error_path_file_access);
    EXPECT_TRUE(exists_at_all(scratch() / handover_name));
    EXPECT_EQ(fs::current_path(), scratch() / "target");
    EXPECT_EQ(text, "");
  });
}

// The name is a link in each row, and neither reading through it nor creating its target is
// allowed. The error leaves the link in place, and the text is shortened all the same.
TEST_F(RestoreFromHandover, SymbolicLinkIsNotFollowed) {
  const std::string outside_content = "must stay as it is";
  {
    std::ofstream(scratch() / "outside.bin", std::ios::binary) << outside_content;
  }
  struct row {
    const char* name;
    fs::path link_target;
  };
  for (const row& r : {row{"to a file", scratch() / "outside.bin"},
                       row{"dangling", scratch() / "never-made.bin"},
                       row{"to a folder", scratch() / "target"}}) {
    SCOPED_TRACE(r.name);
    core::reset_errors_for_tests();
    // Removes the link of the row before, not what it points to.
    fs::remove(handover_name);
    fs::create_symlink(r.link_target, handover_name);
    const std::size_t descriptors = chain_test::open_descriptors();
    std::string text = "run " + chained_suffix;

    chain::restore_from_handover(text);

    EXPECT_EQ(pending_error.load(), chain::error_path_file_access);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(handover_name))) << "the link stays";
    EXPECT_EQ(read_file(scratch() / "outside.bin"), outside_content);
    // Opening a dangling link with permission to create would make its target.
    EXPECT_FALSE(exists_at_all(scratch() / "never-made.bin"));
    EXPECT_EQ(fs::current_path(), scratch());
    EXPECT_EQ(text, "run");
    // The count was taken just before the call, so a descriptor left open on the error path shows
    // here.
    EXPECT_EQ(chain_test::open_descriptors(), descriptors);
  }
}

// A folder that cannot be entered is no error: the program stays where it is, the file is still
// deleted and the mode still applied.
TEST_F(RestoreFromHandover, FolderThatCannotBeEnteredLeavesTheDirectory) {
  {
    std::ofstream("plain-file") << "not a folder";
  }
  struct row {
    const char* name;
    std::string folder;
  };
  const row rows[] = {
      {"empty", ""},
      {"missing", "no-such-folder"},
      {"a regular file", "plain-file"},
      // Unchecked, the system would read this as "target" and enter it.
      {"a NUL byte inside", std::string("target\0/x", 9)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    core::reset_errors_for_tests();
    screen::reset_for_tests();
    write_handover(r.folder);
    std::string text = chained_suffix;
    chain::restore_from_handover(text);
    EXPECT_EQ(pending_error.load(), 0);
    EXPECT_EQ(fs::current_path(), scratch());
    EXPECT_FALSE(exists_at_all(handover_name));
    EXPECT_TRUE(screen_restored()) << "the records are applied all the same";
    EXPECT_EQ(text, "");
  }
}

// With mode 0 the folder exists but cannot be searched, so entering it fails even for its owner.
// This is treated like a missing folder.
TEST_F(RestoreFromHandover, UnsearchableFolderLeavesTheDirectory) {
  chain_test::without_root(scratch(), [&] {
    fs::create_directory("locked");
    ASSERT_EQ(::chmod("locked", 0), 0);
    write_handover("locked");
    std::string text = chained_suffix;
    chain::restore_from_handover(text);
    EXPECT_EQ(pending_error.load(), 0);
    EXPECT_EQ(fs::current_path(), scratch());
    EXPECT_FALSE(exists_at_all(handover_name));
  });
}

// These names can be found but not used as a hand-over file. The FIFO has no writer, so a call
// that waited for one would never return.
TEST_F(RestoreFromHandover, RefusedFilesAreKeptAndReleased) {
  struct row {
    const char* name;
    void (*make)();
  };
  const row rows[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo(handover_name, 0600), 0); }},
      {"a folder", [] { fs::create_directory(handover_name); }},
      {"too big to hold",
       [] {
         write_handover("target");
         // Grows the file with zero bytes to one past the limit. Its contents would be valid, so
         // only the size can be the reason for refusing it.
         fs::resize_file(handover_name, chain::max_handover_bytes + 1);
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    core::reset_errors_for_tests();
    // The row before leaves its FIFO or folder behind, as refused files are kept.
    fs::remove_all(handover_name);
    r.make();
    const std::size_t descriptors = chain_test::open_descriptors();
    std::string text = chained_suffix;

    chain::restore_from_handover(text);

    EXPECT_EQ(pending_error.load(), chain::error_path_file_access);
    EXPECT_TRUE(exists_at_all(handover_name)) << "no deletion while the error is pending";
    EXPECT_EQ(chain_test::open_descriptors(), descriptors);
    EXPECT_EQ(fs::current_path(), scratch());
    EXPECT_FALSE(screen_restored());
    EXPECT_EQ(text, "");
  }
}

// The limit itself is still allowed. The zero bytes that fill the file come after the ending word,
// so they do not change what is read.
TEST_F(RestoreFromHandover, FileAtTheLimitIsRead) {
  write_handover("target");
  fs::resize_file(handover_name, chain::max_handover_bytes);
  std::string text = chained_suffix;
  chain::restore_from_handover(text);
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_EQ(fs::current_path(), scratch() / "target");
  EXPECT_FALSE(exists_at_all(scratch() / handover_name));
}

// A record that fails on the screen stops the ones after it but undoes nothing before it. The
// pending error keeps the file, yet the folder is entered.
TEST_F(RestoreFromHandover, FailedScreenChangeKeepsTheFileButEntersTheFolder) {
  handover_writer w;
  // Mode 13 is made, then the font fails: the palette after it is never read.
  w.first_word().folder("target").screen_mode(13).font(99);
  w.palette(chain_test::patterned_palette()).last_word();
  w.save(handover_name);
  const std::size_t descriptors = chain_test::open_descriptors();
  std::string text = "one two " + chained_suffix;

  chain::restore_from_handover(text);

  EXPECT_EQ(pending_error.load(), 258);
  EXPECT_TRUE(exists_at_all(scratch() / handover_name)) << "no deletion while it is pending";
  EXPECT_EQ(chain_test::open_descriptors(), descriptors);
  EXPECT_EQ(fs::current_path(), scratch() / "target");
  EXPECT_EQ(text, "one two");
  EXPECT_TRUE(screen_restored()) << "the records before the failed one stay applied";
  // The patterned palette would have put 0x010203 here.
  EXPECT_EQ(screen::inspect_write_page().palette[1], 0x0000AAu) << "the palette is not read";
}

// The text matches, because the three places after "chain" may hold anything, but the slash makes
// the name point into a folder. The file does exist there, so the error comes from the name and
// not from a missing file.
TEST_F(RestoreFromHandover, NameWithAFolderPartIsRefused) {
  // The three free characters could point into a subfolder.
  const std::string text_in = "(unique-tag:=/@*$+-)chain/x..tmp";
  fs::create_directory("chain");
  write_handover("target", "chain/x..tmp");
  const std::string before = read_file("chain/x..tmp");
  std::string text = text_in;

  chain::restore_from_handover(text);

  EXPECT_EQ(pending_error.load(), chain::error_path_file_access);
  EXPECT_EQ(read_file("chain/x..tmp"), before);
  EXPECT_EQ(fs::current_path(), scratch());
  EXPECT_EQ(text, "");
}

// An error already pending is kept as it is, and the file is neither read nor deleted.
TEST_F(RestoreFromHandover, ErrorPendingBeforehandSkipsTheFile) {
  raise_error(258);
  write_handover("target");
  std::string text = "a " + chained_suffix;
  chain::restore_from_handover(text);
  EXPECT_EQ(pending_error.load(), 258);
  EXPECT_TRUE(exists_at_all(handover_name));
  EXPECT_EQ(fs::current_path(), scratch());
  EXPECT_FALSE(screen_restored());
  EXPECT_EQ(text, "a") << "the text is shortened all the same";

  fs::remove(handover_name);
  text = chained_suffix;
  chain::restore_from_handover(text);
  // A pending error also prevents deletion, so a file created by this call would still be there.
  EXPECT_FALSE(exists_at_all(handover_name)) << "nothing is created either";
}

// Texts that miss the pattern by one character, by length or altogether. None may raise an error,
// change the text or move the working directory.
TEST_F(RestoreFromHandover, PlainStartTouchesNothing) {
  const std::string near_misses[] = {
      "(unique-tag:=/@*$+-)chainABC.tmq",
      "(unique-tag:=/@*$+-)chainAB.tmp",
      "x(unique-tag:=/@*$+-)chainAB.tmp",
      "some ordinary arguments",
      "",
  };
  for (const std::string& text_in : near_misses) {
    SCOPED_TRACE(text_in);
    // A file named by the text's tail must stay untouched.
    const std::string tail = text_in.size() >= 12 ? text_in.substr(text_in.size() - 12) : "";
    if (!tail.empty()) write_handover("target", tail);
    std::string text = text_in;
    chain::restore_from_handover(text);
    EXPECT_EQ(text, text_in);
    EXPECT_EQ(pending_error.load(), 0);
    EXPECT_EQ(fs::current_path(), scratch());
    if (!tail.empty()) {
      EXPECT_TRUE(exists_at_all(tail));
    }
    EXPECT_FALSE(exists_at_all(handover_name));
  }
}

}  // namespace
