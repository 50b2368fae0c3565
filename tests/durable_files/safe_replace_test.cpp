// SPDX-License-Identifier: GPL-3.0-or-later
// The safe replace attacked with real files, real users and real limits (the cases that need
// root in a test of their own, safe_replace_as_root): who may replace which
// file, links, a folder the user cannot write, the temporary file while a save writes it and
// after a save was killed, the mode of the file written and its identity, the working folder
// deleted and made again, the descriptor reserve, and the step each real failure is reported
// under, leaving the earlier file as it was.
#include "durable_files/safe_replace.h"
#include "durable_files/working_folder.h"
#include "support/file_fixtures.h"
#include "tessarin/descriptor_reserve.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

enum class User { Root, Nobody };

enum class Failure {
    MissingFolder,
    FolderIsAFile,
    NameTooLong,
    LinkLoop,
    DirectoryNamedLikeLog,
    DescriptorLimit,
    FileSizeLimit,
};

enum class Beside { Nothing, HardLink, SymbolicLink, Folder };

enum class Change { None, PermissionsChanged, ReplacedByAnotherSave, AppendedTo, Touched, Removed };

} // namespace

Q_DECLARE_METATYPE(User)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Beside)
Q_DECLARE_METATYPE(tessarin::SaveStep)

namespace {

const QByteArray kOldText = "the last good log, a little longer than the new one\r\n";
const QByteArray kNewText = "VHF\r\nG4ABC\r\n\r\n";

UserIds idsOf(User user) {
    return user == User::Root ? UserIds{0, 0} : nobody();
}

// The error number a save ends with; 0 when it succeeded.
int saveErrorOf(const fs::path& path, std::string_view text) {
    try {
        ReplaceFileSafely(path, text);
        return 0;
    } catch (const FileWriteError& error) {
        return error.systemError();
    }
}

int saveAs(User user, const fs::path& path, const QByteArray& text) {
    const auto save = [&] { return saveErrorOf(path, text.toStdString()); };
    return user == User::Root ? save() : runAsNobody(save);
}

// A scratch tree that other users may enter; each folder in it gets the mode a test names.
class Scratch {
public:
    Scratch() { ::chmod(root().c_str(), 0755); }

    fs::path root() const { return dir_.path().toStdString(); }

    fs::path folder(const std::string& name, mode_t mode) const {
        const fs::path path = root() / name;
        fs::create_directory(path);
        ::chmod(path.c_str(), mode);
        return path;
    }

    static void file(const fs::path& path, const QByteArray& bytes, mode_t mode, User owner) {
        writeBytes(path, bytes);
        const UserIds ids = idsOf(owner);
        [[maybe_unused]] const int owned = ::chown(path.c_str(), ids.uid, ids.gid);
        ::chmod(path.c_str(), mode);
    }

private:
    QTemporaryDir dir_;
};

// The hidden files in a folder: the temporary files of saves, in these tests.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (const std::string name = entry.path().filename().string(); name.starts_with("."))
            names.push_back(name);
    }
    return names;
}

// A save on a thread of its own, held before the first byte of its text until finish().
class StalledSave {
public:
    StalledSave(const fs::path& path, std::string text) : text_(std::move(text)) {
        if (text_.armed())
            result_ = std::async(std::launch::async,
                                 [this, path] { return saveErrorOf(path, text_.text()); });
    }
    StalledSave(const StalledSave&) = delete;
    StalledSave& operator=(const StalledSave&) = delete;
    ~StalledSave() {
        text_.release();
        if (result_.valid())
            result_.wait();
    }

    bool armed() const { return text_.armed(); }
    bool reached() { return text_.waitUntilReached(); }
    const std::string& text() const { return text_.content(); }
    void release() { text_.release(); }
    int finish() {
        text_.release();
        return result_.get();
    }

private:
    StalledText text_;
    std::future<int> result_;
};

// A save in a child process, killed once its temporary file exists: what kill -9 or a power cut
// in the middle of a save leaves behind.
void killSaveMidway(const fs::path& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        StalledText text(std::string(100000, 'k'));
        ::_exit(saveErrorOf(path, text.text()));
    }
    for (int waited = 0; waited < 10000 && temporariesIn(path.parent_path()).empty(); ++waited)
        ::usleep(1000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A folder in which files may be created but none removed or renamed (chattr +a).
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        applied_ = setFlag(true);
    }
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
    ~AppendOnlyFolder() {
        setFlag(false);
        ::close(fd_);
    }
    bool applied() const { return applied_; }

private:
    bool setFlag(bool on) {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int fd_;
    bool applied_ = false;
};

} // namespace

// The cases any user can run: CTest's safe_replace_test.
class SafeReplaceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void chainsAndDanglingLinks_data();
    void chainsAndDanglingLinks();
    void setIdAndStickyBitsAreNeverCopied_data();
    void setIdAndStickyBitsAreNeverCopied();
    void onlyLeftoversWeMadeAreRemoved_data();
    void onlyLeftoversWeMadeAreRemoved();
    void identityTellsWhetherTheFileChanged_data();
    void identityTellsWhetherTheFileChanged();
    void workingFolderMadeAgainIsFound();
    void descriptorReserveLendsItsDescriptors();
    void failuresNameTheirStep_data();
    void failuresNameTheirStep();
};

// The cases that play another user, hold a save halfway (userfaultfd, which this system gives
// only to root) or make a folder append-only (chattr +a): only root can, so they are a test of
// their own, safe_replace_as_root, which CTest counts as skipped for anyone else.
class SafeReplaceAsRootTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void whoMayReplaceAFile_data();
    void whoMayReplaceAFile();
    void folderClosedToTheUser_data();
    void folderClosedToTheUser();
    void linksOfTheUserOrRootAreFollowed_data();
    void linksOfTheUserOrRootAreFollowed();
    void temporaryFileIsPrivateUntilComplete_data();
    void temporaryFileIsPrivateUntilComplete();
    void temporaryOfAKilledSaveIsRemoved();
    void temporaryOfARunningSaveIsKept();
    void leftoversOfAnotherUserStay_data();
    void leftoversOfAnotherUserStay();
    void renameFailureNamesTheRenameStep();
};

void SafeReplaceTest::initTestCase() {
    IgnoreFileSizeSignal();
}

void SafeReplaceAsRootTest::initTestCase() {
    IgnoreFileSizeSignal();
}

void SafeReplaceAsRootTest::whoMayReplaceAFile_data() {
    QTest::addColumn<User>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<User>("saver");
    QTest::addColumn<int>("expectedError");

    QTest::newRow("another user's 0644 file") << User::Root << 0644 << User::Nobody << EACCES;
    QTest::newRow("another group's 0664 file") << User::Root << 0664 << User::Nobody << EACCES;
    QTest::newRow("no write bit, root saves") << User::Root << 0444 << User::Root << EACCES;
    QTest::newRow("no write bit, owner saves") << User::Nobody << 0444 << User::Nobody << EACCES;
    QTest::newRow("own file") << User::Nobody << 0600 << User::Nobody << 0;
    QTest::newRow("world-writable file") << User::Root << 0666 << User::Nobody << 0;
    QTest::newRow("root saves another user's file") << User::Nobody << 0640 << User::Root << 0;
}

// In a folder everyone may write, a rename could replace any file; only a file the saver could
// open for writing may be replaced.
void SafeReplaceAsRootTest::whoMayReplaceAFile() {
    QFETCH(User, owner);
    QFETCH(int, mode);
    QFETCH(User, saver);
    QFETCH(int, expectedError);
    const Scratch scratch;
    const fs::path folder = scratch.folder("shared", 0777);
    const fs::path log = folder / "conlog.txt";
    Scratch::file(log, kOldText, static_cast<mode_t>(mode), owner);
    const auto before = snapshot(folder);

    QCOMPARE(saveAs(saver, log, kNewText), expectedError);

    QCOMPARE(modeOf(log), static_cast<mode_t>(mode));
    if (expectedError != 0) {
        QCOMPARE(snapshot(folder), before);
        QCOMPARE(statusOf(log).st_uid, idsOf(owner).uid);
        return;
    }
    QCOMPARE(readBytes(log), kNewText);
    QVERIFY(temporariesIn(folder).empty());
    if (saver == User::Root)
        QCOMPARE(statusOf(log).st_uid, idsOf(owner).uid);
}

void SafeReplaceAsRootTest::folderClosedToTheUser_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<rlim_t>("fileSizeLimit"); // 0: none
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expectedError");

    QTest::newRow("the user's file") << true << rlim_t{0} << kNewText << 0;
    QTest::newRow("a new file") << false << rlim_t{0} << kNewText << EACCES;
    QTest::newRow("a text beyond the file-size limit")
        << true << rlim_t{1000} << QByteArray(4000, 'n') << EFBIG;
}

// Only the file needs to be writable: it is written in place. What cannot fit is refused before
// the old text is touched.
void SafeReplaceAsRootTest::folderClosedToTheUser() {
    QFETCH(bool, fileExists);
    QFETCH(rlim_t, fileSizeLimit);
    QFETCH(QByteArray, text);
    QFETCH(int, expectedError);
    const Scratch scratch;
    const fs::path folder = scratch.folder("roots", 0755);
    const fs::path log = folder / "conlog.txt";
    if (fileExists)
        Scratch::file(log, kOldText, 0640, User::Nobody);
    const ino_t inode = statusOf(log).st_ino;

    const int error = runAsNobody([&] {
        std::optional<LoweredLimit> limit;
        if (fileSizeLimit != 0)
            limit.emplace(RLIMIT_FSIZE, fileSizeLimit);
        return saveErrorOf(log, text.toStdString());
    });

    QCOMPARE(error, expectedError);
    QVERIFY(temporariesIn(folder).empty());
    if (!fileExists) {
        QVERIFY(!fs::exists(log));
        return;
    }
    QCOMPARE(readBytes(log), error == 0 ? text : kOldText);
    QCOMPARE(statusOf(log).st_ino, inode);
    QCOMPARE(modeOf(log), mode_t{0640});
}

void SafeReplaceAsRootTest::linksOfTheUserOrRootAreFollowed_data() {
    QTest::addColumn<User>("linkOwner");
    QTest::addColumn<User>("saver");
    QTest::addColumn<int>("expectedError");

    QTest::newRow("root's link, root saves") << User::Root << User::Root << 0;
    QTest::newRow("root's link, nobody saves") << User::Root << User::Nobody << 0;
    QTest::newRow("own link") << User::Nobody << User::Nobody << 0;
    QTest::newRow("another user's link") << User::Nobody << User::Root << EACCES;
}

void SafeReplaceAsRootTest::linksOfTheUserOrRootAreFollowed() {
    QFETCH(User, linkOwner);
    QFETCH(User, saver);
    QFETCH(int, expectedError);
    const Scratch scratch;
    const fs::path links = scratch.folder("links", 0777);
    const fs::path files = scratch.folder("files", 0777);
    const fs::path contest = files / "contest.txt";
    Scratch::file(contest, kOldText, 0666, User::Root);
    const fs::path log = links / "conlog.txt";
    const fs::path linkText = "../files/contest.txt";
    fs::create_symlink(linkText, log);
    const UserIds owner = idsOf(linkOwner);
    QCOMPARE(::lchown(log.c_str(), owner.uid, owner.gid), 0);

    QCOMPARE(saveAs(saver, log, kNewText), expectedError);

    QVERIFY(fs::is_symlink(log));
    QCOMPARE(fs::read_symlink(log), linkText);
    QCOMPARE(readBytes(contest), expectedError == 0 ? kNewText : kOldText);
    QVERIFY(temporariesIn(links).empty());
    QVERIFY(temporariesIn(files).empty());
}

void SafeReplaceTest::chainsAndDanglingLinks_data() {
    QTest::addColumn<bool>("throughSecondLink");
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("a chain of two links") << true << true;
    QTest::newRow("a link to a file not yet made") << false << false;
}

void SafeReplaceTest::chainsAndDanglingLinks() {
    QFETCH(bool, throughSecondLink);
    QFETCH(bool, targetExists);
    const Umask umask(022);
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path files = scratch.folder("files", 0755);
    const fs::path contest = files / "contest.txt";
    if (targetExists)
        Scratch::file(contest, kOldText, 0640, User::Nobody);
    const fs::path log = folder / "conlog.txt";
    fs::create_symlink(throughSecondLink ? "step.txt" : "../files/contest.txt", log);
    if (throughSecondLink)
        fs::create_symlink(contest, folder / "step.txt");

    QCOMPARE(saveErrorOf(log, kNewText.toStdString()), 0);

    QCOMPARE(readBytes(contest), kNewText);
    QCOMPARE(modeOf(contest), targetExists ? mode_t{0640} : mode_t{0644});
    QVERIFY(fs::is_symlink(log));
    QVERIFY(!throughSecondLink || fs::is_symlink(folder / "step.txt"));
}

void SafeReplaceTest::setIdAndStickyBitsAreNeverCopied_data() {
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<int>("expectedMode");

    QTest::newRow("set-user-ID file") << 04755 << false << 0755;
    QTest::newRow("set-group-ID file") << 02775 << false << 0775;
    QTest::newRow("sticky file") << 01666 << false << 0666;
    QTest::newRow("link to a set-user-ID program") << 06755 << true << 0755;
}

void SafeReplaceTest::setIdAndStickyBitsAreNeverCopied() {
    QFETCH(int, oldMode);
    QFETCH(bool, throughLink);
    QFETCH(int, expectedMode);
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path log = folder / "conlog.txt";
    const fs::path replaced = throughLink ? folder / "program" : log;
    Scratch::file(replaced, kOldText, static_cast<mode_t>(oldMode), User::Root);
    if (throughLink)
        fs::create_symlink("program", log);

    QCOMPARE(saveErrorOf(log, kNewText.toStdString()), 0);

    QCOMPARE(readBytes(replaced), kNewText);
    QCOMPARE(modeOf(replaced), static_cast<mode_t>(expectedMode));
    QCOMPARE(fs::is_symlink(log), throughLink);
}

void SafeReplaceAsRootTest::temporaryFileIsPrivateUntilComplete_data() {
    QTest::addColumn<int>("umaskValue");
    QTest::addColumn<int>("oldMode"); // -1: no old file
    QTest::addColumn<int>("finalMode");

    QTest::newRow("new file, umask 022") << 022 << -1 << 0644;
    QTest::newRow("new file, umask 027") << 027 << -1 << 0640;
    QTest::newRow("new file, umask 002") << 002 << -1 << 0664;
    QTest::newRow("private file stays private") << 022 << 0600 << 0600;
    QTest::newRow("group-readable file keeps its mode") << 077 << 0640 << 0640;
    QTest::newRow("group-writable file keeps its mode") << 077 << 0664 << 0664;
}

// Held before its first byte, the save shows its temporary file: another user cannot open it, so
// cannot hold it open to read the log once written. Its final mode comes when it is complete: a
// new file's from the umask, a replaced file's from the file it replaces.
void SafeReplaceAsRootTest::temporaryFileIsPrivateUntilComplete() {
    QFETCH(int, umaskValue);
    QFETCH(int, oldMode);
    QFETCH(int, finalMode);
    const Umask umask(static_cast<mode_t>(umaskValue));
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path log = folder / "conlog.txt";
    if (oldMode >= 0)
        Scratch::file(log, kOldText, static_cast<mode_t>(oldMode), User::Root);

    StalledSave save(log, std::string(200000, 'p'));
    if (!save.armed()) {
        // The final mode is still checked; only the look halfway through is left out.
        QFAIL("userfaultfd did not hold the save halfway");
    }
    QVERIFY(save.reached());
    const std::vector<std::string> temporaries = temporariesIn(folder);
    QCOMPARE(temporaries.size(), std::size_t{1});
    const fs::path temporary = folder / temporaries.front();
    QCOMPARE(modeOf(temporary), mode_t{0600});
    QCOMPARE(runAsNobody([&] { return ::open(temporary.c_str(), O_RDONLY) >= 0 ? 0 : errno; }),
             EACCES);

    QCOMPARE(save.finish(), 0);
    QCOMPARE(readBytes(log).toStdString(), save.text());
    QCOMPARE(modeOf(log), static_cast<mode_t>(finalMode));
}

void SafeReplaceAsRootTest::temporaryOfAKilledSaveIsRemoved() {
    QVERIFY(StalledText("probe").armed());
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path log = folder / "conlog.txt";
    writeBytes(log, kOldText);
    killSaveMidway(log);
    const std::vector<std::string> leftovers = temporariesIn(folder);
    QCOMPARE(leftovers.size(), std::size_t{1});
    QVERIFY2(leftovers.front().starts_with(".conlog.txt.tessarin-"), leftovers.front().c_str());
    QCOMPARE(readBytes(log), kOldText);
    // Names that only look alike are not temporary files of this log.
    const std::vector<fs::path> unrelated{folder / ".conlog.txt.keep", folder / ".conlog.txt.AbC12",
                                          folder / "conlog.txt.AbC123",
                                          folder / ".other.txt.AbC123"};
    for (const fs::path& path : unrelated)
        writeBytes(path, "mine");
    fs::create_directory(folder / ".conlog.txt.Dir123");

    QCOMPARE(saveErrorOf(log, kNewText.toStdString()), 0);

    QVERIFY(!fs::exists(folder / leftovers.front()));
    for (const fs::path& path : unrelated)
        QVERIFY2(fs::exists(path), path.c_str());
    QVERIFY(fs::is_directory(folder / ".conlog.txt.Dir123"));
    QCOMPARE(readBytes(log), kNewText);
}

namespace {

// The leftovers' table: those of the saving user (whom the non-root run plays as "root"), or
// another user's, which only root can make.
void leftoverRows(bool ofAnotherUser) {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<User>("owner");
    QTest::addColumn<Beside>("beside");
    QTest::addColumn<bool>("removed");
    const auto row = [ofAnotherUser](const char* what, const char* name, int mode, User owner,
                                     Beside beside, bool removed) {
        if ((owner == User::Nobody) == ofAnotherUser)
            QTest::newRow(what) << name << mode << owner << beside << removed;
    };
    row("ours", ".conlog.txt.tessarin-AbC123", 0600, User::Root, Beside::Nothing, true);
    row("ours, completed mode", ".conlog.txt.tessarin-AbC123", 0644, User::Root, Beside::Nothing,
        true);
    row("an earlier version's", ".conlog.txt.Ab3dEf", 0600, User::Root, Beside::Nothing, true);
    row("the user's backup", ".conlog.txt.backup", 0600, User::Root, Beside::Nothing, false);
    row("a capitalised word", ".conlog.txt.Backup", 0600, User::Root, Beside::Nothing, false);
    row("an earlier name, another mode", ".conlog.txt.Ab3dEf", 0644, User::Root, Beside::Nothing,
        false);
    row("another user's", ".conlog.txt.tessarin-AbC123", 0600, User::Nobody, Beside::Nothing,
        false);
    row("another user's earlier name", ".conlog.txt.Ab3dEf", 0600, User::Nobody, Beside::Nothing,
        false);
    row("linked elsewhere", ".conlog.txt.tessarin-AbC123", 0600, User::Root, Beside::HardLink,
        false);
    row("a symbolic link", ".conlog.txt.tessarin-AbC123", 0600, User::Root, Beside::SymbolicLink,
        false);
    row("a folder", ".conlog.txt.tessarin-AbC123", 0700, User::Root, Beside::Folder, false);
    row("another file's", ".other.txt.tessarin-AbC123", 0600, User::Root, Beside::Nothing, false);
    row("too short", ".conlog.txt.tessarin-AbC12", 0600, User::Root, Beside::Nothing, false);
}

void checkLeftover();

} // namespace

void SafeReplaceTest::onlyLeftoversWeMadeAreRemoved_data() {
    leftoverRows(false);
}

void SafeReplaceTest::onlyLeftoversWeMadeAreRemoved() {
    checkLeftover();
}

void SafeReplaceAsRootTest::leftoversOfAnotherUserStay_data() {
    leftoverRows(true);
}

void SafeReplaceAsRootTest::leftoversOfAnotherUserStay() {
    checkLeftover();
}

namespace {

// A save tidies only what a save of ours left: in a sticky shared folder, as root, a file
// named like a leftover but of another user, linked elsewhere, not a plain file, or a name the
// user may have given it stays as it is.
void checkLeftover() {
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(User, owner);
    QFETCH(Beside, beside);
    QFETCH(bool, removed);
    const Scratch scratch;
    const fs::path folder = scratch.folder("shared", 01777);
    const fs::path log = folder / "conlog.txt";
    writeBytes(log, kOldText);
    const fs::path leftover = folder / name.toStdString();
    const fs::path elsewhere = scratch.folder("elsewhere", 0755) / "kept";
    switch (beside) {
    case Beside::Nothing:
        Scratch::file(leftover, "the user's own text", static_cast<mode_t>(mode), owner);
        break;
    case Beside::HardLink:
        Scratch::file(leftover, "the user's own text", static_cast<mode_t>(mode), owner);
        fs::create_hard_link(leftover, elsewhere);
        break;
    case Beside::SymbolicLink:
        Scratch::file(elsewhere, "the user's own text", static_cast<mode_t>(mode), owner);
        fs::create_symlink(elsewhere, leftover);
        break;
    case Beside::Folder:
        fs::create_directory(leftover);
        ::chmod(leftover.c_str(), static_cast<mode_t>(mode));
        break;
    }

    QCOMPARE(saveErrorOf(log, kNewText.toStdString()), 0);

    QCOMPARE(!fs::exists(fs::symlink_status(leftover)), removed);
    QCOMPARE(readBytes(log), kNewText);
    if (beside == Beside::HardLink || beside == Beside::SymbolicLink)
        QCOMPARE(readBytes(elsewhere), QByteArray("the user's own text"));
}

} // namespace

// Another program saving in the same folder while this save writes must leave its temporary file
// alone, and both saves succeed.
void SafeReplaceAsRootTest::temporaryOfARunningSaveIsKept() {
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path log = folder / "conlog.txt";
    writeBytes(log, kOldText);
    StalledSave running(log, std::string(200000, 'r'));
    QVERIFY(running.armed());
    QVERIFY(running.reached());
    const std::vector<std::string> temporaries = temporariesIn(folder);
    QCOMPARE(temporaries.size(), std::size_t{1});

    const pid_t other = startChild([&] { return saveErrorOf(log, kNewText.toStdString()); });
    // A save that went for the running save's file would wait for its write to end: after a
    // while the running save is let go on, so that the test fails instead of waiting for ever.
    std::optional<int> otherResult = waitForChild(other, 10000);
    const bool otherWaitedForTheRunningSave = !otherResult.has_value();
    if (otherWaitedForTheRunningSave) {
        running.release();
        otherResult = waitForChild(other);
    }
    QVERIFY(!otherWaitedForTheRunningSave);
    QCOMPARE(*otherResult, 0);
    QCOMPARE(readBytes(log), kNewText);
    QVERIFY(fs::exists(folder / temporaries.front()));

    QCOMPARE(running.finish(), 0);
    QCOMPARE(readBytes(log).toStdString(), running.text());
    QVERIFY(temporariesIn(folder).empty());
}

void SafeReplaceTest::identityTellsWhetherTheFileChanged_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("same");

    QTest::newRow("read only") << Change::None << true;
    QTest::newRow("permissions changed") << Change::PermissionsChanged << true;
    QTest::newRow("replaced by another save") << Change::ReplacedByAnotherSave << false;
    QTest::newRow("appended to") << Change::AppendedTo << false;
    QTest::newRow("touched") << Change::Touched << false;
    QTest::newRow("removed") << Change::Removed << false;
}

void SafeReplaceTest::identityTellsWhetherTheFileChanged() {
    QFETCH(Change, change);
    QFETCH(bool, same);
    const Scratch scratch;
    const fs::path log = scratch.folder("log", 0755) / "conlog.txt";
    const FileIdentity written = ReplaceFileSafely(log, kNewText.toStdString());
    QCOMPARE(readBytes(log), kNewText);

    switch (change) {
    case Change::None:
        break;
    case Change::PermissionsChanged:
        ::chmod(log.c_str(), 0600);
        break;
    case Change::ReplacedByAnotherSave: // the same text, so the same size
        QCOMPARE(runInChild([&] { return saveErrorOf(log, kNewText.toStdString()); }), 0);
        break;
    case Change::AppendedTo:
        std::ofstream(log, std::ios::app) << "144.300\r\n";
        break;
    case Change::Touched: {
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
        break;
    }
    case Change::Removed:
        fs::remove(log);
        break;
    }

    QCOMPARE(IsSameFile(log, written), same);
}

// The folder the program started in is deleted and made again: the save finds the new one.
void SafeReplaceTest::workingFolderMadeAgainIsFound() {
    const Scratch scratch;
    const fs::path started = scratch.folder("contest", 0755);
    const WorkingDirectory inStarted(started);
    WorkingFolder workingFolder;
    QCOMPARE(workingFolder.pathFor("conlog.txt"), fs::path("conlog.txt"));

    fs::remove(started);
    QCOMPARE(saveErrorOf(workingFolder.pathFor("conlog.txt"), kNewText.toStdString()), ENOENT);

    fs::create_directory(started);
    QCOMPARE(saveErrorOf("conlog.txt", kNewText.toStdString()), ENOENT); // the process is still
                                                                         // in the deleted folder
    QCOMPARE(saveErrorOf(workingFolder.pathFor("conlog.txt"), kNewText.toStdString()), 0);
    QCOMPARE(readBytes(started / "conlog.txt"), kNewText);
    QCOMPARE(fs::current_path(), started);
    QCOMPARE(workingFolder.pathFor("conlog.txt"), fs::path("conlog.txt"));
}

// At the descriptor limit the reserve's descriptors are the only ones to be had.
void SafeReplaceTest::descriptorReserveLendsItsDescriptors() {
    const auto openNull = [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); };
    DescriptorReserve reserve(2);
    QCOMPARE(reserve.held(), 2);
    const LoweredLimit limit(RLIMIT_NOFILE, lowestFreeDescriptor());
    QVERIFY(limit.applied());
    QCOMPARE(openNull(), -1);
    QCOMPARE(errno, EMFILE);

    reserve.release();
    QCOMPARE(reserve.held(), 0);
    const int first = openNull();
    const int second = openNull();
    QVERIFY(first >= 0 && second >= 0);
    QCOMPARE(openNull(), -1);
    ::close(second);

    // While the report still holds a descriptor, the reserve cannot fill up, and says so.
    QVERIFY(!reserve.restore());
    QCOMPARE(reserve.held(), 1);
    ::close(first);
    QVERIFY(reserve.restore());
    QCOMPARE(reserve.held(), 2);
    QCOMPARE(openNull(), -1);
}

void SafeReplaceTest::failuresNameTheirStep_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("expectedError");
    QTest::addColumn<SaveStep>("expectedStep");

    QTest::newRow("missing folder") << Failure::MissingFolder << ENOENT << SaveStep::Open;
    QTest::newRow("folder is a file") << Failure::FolderIsAFile << ENOTDIR << SaveStep::Open;
    QTest::newRow("name too long") << Failure::NameTooLong << ENAMETOOLONG << SaveStep::Open;
    QTest::newRow("link loop") << Failure::LinkLoop << ELOOP << SaveStep::Open;
    QTest::newRow("directory named like the log")
        << Failure::DirectoryNamedLikeLog << EISDIR << SaveStep::Open;
    QTest::newRow("descriptor limit") << Failure::DescriptorLimit << EMFILE << SaveStep::Open;
    QTest::newRow("file-size limit") << Failure::FileSizeLimit << EFBIG << SaveStep::Write;
}

namespace {

// Puts the failure in place in the folder; returns the path to save to.
fs::path arrange(Failure failure, const fs::path& folder) {
    const fs::path log = folder / "conlog.txt";
    switch (failure) {
    case Failure::MissingFolder:
        return folder / "missing" / "conlog.txt";
    case Failure::FolderIsAFile:
        writeBytes(folder / "file", kOldText);
        return folder / "file" / "conlog.txt";
    case Failure::NameTooLong:
        return folder / std::string(300, 'n');
    case Failure::LinkLoop:
        fs::create_symlink("conlog.txt", log);
        return log;
    case Failure::DirectoryNamedLikeLog:
        fs::create_directory(log);
        writeBytes(log / "inside.txt", kOldText);
        return log;
    case Failure::DescriptorLimit:
    case Failure::FileSizeLimit:
        writeBytes(log, kOldText);
        return log;
    }
    return log;
}

// Takes the failure away again, where the operator can; false where nothing can (a name too
// long stays too long).
bool removeCause(Failure failure, const fs::path& log) {
    switch (failure) {
    case Failure::MissingFolder:
        return fs::create_directory(log.parent_path());
    case Failure::FolderIsAFile:
        return fs::remove(log.parent_path()) && fs::create_directory(log.parent_path());
    case Failure::NameTooLong:
        return false;
    case Failure::LinkLoop:
        return fs::remove(log);
    case Failure::DirectoryNamedLikeLog:
        return fs::remove_all(log) > 0;
    case Failure::DescriptorLimit:
    case Failure::FileSizeLimit:
        return true; // the limit ended with the failed save
    }
    return false;
}

} // namespace

// Real failures, each under the step that met it, and each leaving the folder as it was; once
// the cause is gone, the next save writes the whole text.
void SafeReplaceTest::failuresNameTheirStep() {
    QFETCH(Failure, failure);
    QFETCH(int, expectedError);
    QFETCH(SaveStep, expectedStep);
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path log = arrange(failure, folder);
    const auto before = snapshot(folder);
    const std::string text(4000, 'n');

    std::optional<FileWriteError> caught;
    {
        std::optional<LoweredLimit> limit;
        if (failure == Failure::DescriptorLimit)
            limit.emplace(RLIMIT_NOFILE, lowestFreeDescriptor());
        if (failure == Failure::FileSizeLimit)
            limit.emplace(RLIMIT_FSIZE, 1000);
        QVERIFY(!limit || limit->applied());
        try {
            ReplaceFileSafely(log, text);
        } catch (const FileWriteError& error) {
            caught = error;
        }
    }

    QVERIFY(caught.has_value());
    QCOMPARE(caught->systemError(), expectedError);
    QCOMPARE(caught->step(), expectedStep);
    QCOMPARE(caught->whileOpening(), expectedStep == SaveStep::Open);
    QCOMPARE(snapshot(folder), before);

    if (!removeCause(failure, log))
        return;
    QCOMPARE(saveErrorOf(log, text), 0);
    QCOMPARE(readBytes(log).toStdString(), text);
    QVERIFY(temporariesIn(log.parent_path()).empty());
}

// A failed fsync() cannot be brought about on a healthy disk; a failed rename() can: a folder
// that lets files be created but none replaced.
void SafeReplaceAsRootTest::renameFailureNamesTheRenameStep() {
    const Scratch scratch;
    const fs::path folder = scratch.folder("log", 0755);
    const fs::path log = folder / "conlog.txt";
    writeBytes(log, kOldText);
    std::optional<FileWriteError> caught;
    {
        const AppendOnlyFolder appendOnly(folder);
        QVERIFY(appendOnly.applied());
        try {
            ReplaceFileSafely(log, kNewText.toStdString());
        } catch (const FileWriteError& error) {
            caught = error;
        }
    }
    QVERIFY(caught.has_value());
    QCOMPARE(caught->systemError(), EPERM);
    QCOMPARE(caught->step(), SaveStep::Rename);
    QVERIFY(!caught->whileOpening());
    QCOMPARE(readBytes(log), kOldText);
}

// The ordinary run takes every case any user can run. With --as-root it runs those that need
// root instead, and tells CTest it skipped them (SKIP_RETURN_CODE) where they cannot run, rather
// than passing with nothing run.
int main(int argc, char* argv[]) {
    std::vector<char*> arguments(argv, argv + argc);
    const auto asRoot =
        std::find(arguments.begin(), arguments.end(), std::string_view("--as-root"));
    if (asRoot == arguments.end()) {
        SafeReplaceTest test;
        return QTest::qExec(&test, argc, argv);
    }
    arguments.erase(asRoot);
    if (::geteuid() != 0) {
        std::puts("SKIP: playing another user, holding a save halfway and chattr +a need root");
        return 77;
    }
    if (!StalledText("probe").armed()) {
        std::puts("SKIP: this system refuses userfaultfd even to root (a container's filter?)");
        return 77;
    }
    {
        const QTemporaryDir probe;
        if (!AppendOnlyFolder(probe.path().toStdString()).applied()) {
            std::puts(
                "SKIP: the temporary folder's file system or the container refuses chattr +a");
            return 77;
        }
    }
    SafeReplaceAsRootTest test;
    return QTest::qExec(&test, static_cast<int>(arguments.size()), arguments.data());
}
#include "safe_replace_test.moc"
