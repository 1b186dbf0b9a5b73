// The real program under faults of its machine: no audio device, no or a
// broken soundfont, no libcurl, a settings folder that cannot be made, a
// damaged settings file, a file system that refuses the write. Each run
// keeps going, says on stderr what is wrong, and quits on SIGTERM or SIGINT
// storing the settings, losing none stored before.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One fault case: the defaults describe a healthy run with a settings file holding three values,
// ended by SIGTERM, and each case changes only what its fault needs.
struct Fault {
    const char* name;
    // Passed to the program as SDL_AUDIODRIVER; SDL's dummy driver gives a working device without
    // sound hardware.
    std::string audioDriver = "dummy";
    // Shell lines run as root in a private mount namespace before the program.
    std::string mounts;
    QByteArray settings = "[General]\nlanguage=dword:00000001\nsponsor=dword:00000001\nlastLogin=sz:anna@example.org\n";
    // When set, an empty file is made where the settings folder should be, and no settings file is
    // written.
    bool settingsFolderIsAFile = false;
    // Applied in the child with setrlimit; the limit is kept across exec.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // The program's stderr must contain this text; when it is empty, only the common quit message
    // is checked.
    std::string said; // on stderr
    int signal = SIGTERM;
};

// Found by gtest so failure messages name the case instead of dumping the struct's bytes.
void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

class Program {
public:
    Program(const QString& home, const Fault& fault)
    {
        std::vector<std::string> arguments;
        // With mounts, unshare starts a shell in a private mount namespace; sh -c puts the next
        // argument, the program path, in $0, so the script runs the mounts and then execs the
        // program in its place.
        if (!fault.mounts.empty())
            arguments = {"unshare",       "-m", "--propagation", "private", "sh", "-ec", fault.mounts + "\nexec \"$0\"",
                         PUCKVALE_PROGRAM};
        else
            arguments = {PUCKVALE_PROGRAM};
        // stderr is a pipe: a file would be cut by the file-size limit.
        int ends[2] = {-1, -1};
        if (pipe(ends) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // In the child, stderr goes to the pipe's write end and both original ends are closed,
            // so the pipe reaches end-of-file once the program and its children exit.
            dup2(ends[1], 2);
            close(ends[0]);
            close(ends[1]);
            // Offscreen Qt needs no display; config and runtime folders both point at the
            // temporary home, so the program finds the settings file the test wrote there.
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("XDG_CONFIG_HOME", home.toUtf8().constData(), 1);
            setenv("XDG_RUNTIME_DIR", home.toUtf8().constData(), 1);
            setenv("SDL_AUDIODRIVER", fault.audioDriver.c_str(), 1);
            if (fault.fileSizeLimit != RLIM_INFINITY) {
                // With SIGXFSZ ignored, a write past the limit fails with an error instead of
                // killing the program, so the program can report it.
                std::signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit {
                    fault.fileSizeLimit, fault.fileSizeLimit
                };
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            for (std::string& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached only when exec fails; _exit skips the test binary's own exit handlers in
            // this copy of the process, and 127 is the shell's code for a command that could not
            // run.
            _exit(127);
        }
        // The parent closes its write end so reads end at end-of-file, and makes the read end
        // non-blocking so draining never waits.
        close(ends[1]);
        errors_ = ends[0];
        fcntl(errors_, F_SETFL, fcntl(errors_, F_GETFL) | O_NONBLOCK);
    }
    ~Program()
    {
        if (errors_ >= 0)
            close(errors_);
        // A program still running at the end is killed and reaped, so no process outlives the
        // test.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running()
    {
        stderrText(); // drained as it comes, so the program never blocks on it
        if (exited_)
            return false;
        // WNOHANG checks without waiting; the status is read once and kept, since a reaped child
        // cannot be waited for again.
        if (waitpid(pid_, &status_, WNOHANG) == pid_)
            exited_ = true;
        return !exited_;
    }
    // The exit status, or -1 when it did not end in time.
    int endAfter(int signal)
    {
        kill(pid_, signal);
        // Polls every 50 ms for up to 600 rounds, 30 seconds in all, draining stderr each time.
        for (int i = 0; i < 600 && running(); ++i)
            std::this_thread::sleep_for(50ms);
        if (!exited_)
            return -1;
        // A death by signal reads as 128 plus its number, as a shell reports it: an unhandled
        // SIGTERM gives 143, so only a clean exit gives the expected 0.
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }
    std::string stderrText()
    {
        char buffer[4096];
        // Reads until the pipe is empty for now or closed; the text accumulates, so each call
        // returns everything said so far.
        for (ssize_t n; errors_ >= 0 && (n = read(errors_, buffer, sizeof buffer)) > 0;)
            said_.append(buffer, static_cast<size_t>(n));
        return said_;
    }

private:
    int errors_ = -1;
    std::string said_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

bool mountNamespacesWork()
{
    // unshare needs rights the test may lack; system returns 0 only when it succeeded.
    return std::system("unshare -m --propagation private true >/dev/null 2>&1") == 0;
}

// Runs the program until it has shown its window and played its first frames.
void startAndWait(Program& program)
{
    // Waits up to 40 times 100 ms, four seconds, and stops early only when the program exits,
    // which the caller then reports as a failure.
    for (int i = 0; i < 40 && program.running(); ++i)
        std::this_thread::sleep_for(100ms);
}

class ProgramFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(ProgramFaults, RunsOnSaysWhatIsWrongAndQuitsStoringTheSettings)
{
    const Fault& fault = GetParam();
    if (!fault.mounts.empty() && !mountNamespacesWork())
        GTEST_SKIP() << "no private mount namespace here";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.path() + "/tolvar";
    const QString file = folder + "/Puckvale.ini";
    if (fault.settingsFolderIsAFile) {
        // Opening for writing creates an empty file at the folder's path, so the program cannot
        // make the folder.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    } else {
        QDir().mkpath(folder);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fault.settings);
    }

    Program program(home.path(), fault);
    startAndWait(program);
    // The program must survive its fault; if it has already exited, its stderr is shown.
    ASSERT_TRUE(program.running()) << program.stderrText();
    EXPECT_EQ(program.endAfter(fault.signal), 0) << program.stderrText();
    const std::string said = program.stderrText();
    EXPECT_NE(said.find("received; storing the settings and quitting"), std::string::npos) << said;
    if (!fault.said.empty()) {
        EXPECT_NE(said.find(fault.said), std::string::npos) << said;
    }

    if (fault.settingsFolderIsAFile)
        return;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    if (fault.fileSizeLimit != RLIM_INFINITY) {
        EXPECT_EQ(stored, fault.settings); // the refused write left the file as it was
        return;
    }
    // The quit stored the play time beside what was there.
    EXPECT_TRUE(stored.contains("time=dword:00000000")) << stored.toStdString();
    // In the damaged-file case these values come from the damaged file, so they show the keys read
    // from it were carried into the rewrite.
    EXPECT_TRUE(stored.contains("sponsor=dword:00000001")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("lastLogin=sz:anna@example.org")) << stored.toStdString();
}

Fault make(const char* name, void (*adjust)(Fault&))
{
    Fault fault;
    fault.name = name;
    adjust(fault);
    return fault;
}

// Each case's name becomes its test name, so names must stay letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, ProgramFaults,
    ::testing::Values(
        make("Nothing", [](Fault&) {}), make("Interrupted", [](Fault& f) { f.signal = SIGINT; }),
        make("NoAudioDevice",
             [](Fault& f) {
                 f.audioDriver = "no-such-driver";
                 f.said = "puckvale: no audio";
             }),
        make("NoSoundfont",
             [](Fault& f) {
                 // An empty temporary folder is bound over the system soundfont folder, inside the
                 // private namespace only.
                 f.mounts = "d=$(mktemp -d)\nmount --bind \"$d\" /usr/share/sounds/sf2";
                 f.said = "no General MIDI soundfont";
             }),
        make("ASoundfontThatIsNotOne",
             [](Fault& f) {
                 // 4096 random bytes are saved under two soundfont file names, so a file is found
                 // but cannot load.
                 f.mounts = "d=$(mktemp -d)\nhead -c 4096 /dev/urandom > \"$d/default-GM.sf2\"\n"
                            "cp \"$d/default-GM.sf2\" \"$d/TimGM6mb.sf2\"\nmount --bind \"$d\" /usr/share/sounds/sf2";
                 f.said = "the music is off";
             }),
        make("NoLibcurl",
             [](Fault& f) {
                 // Every libcurl.so.4 path that ldconfig lists is resolved to its real file and
                 // /dev/null is bound over it, so loading it fails.
                 f.mounts = "for l in $(ldconfig -p | sed -n 's/.*libcurl.so.4 .*=> //p'); do "
                            "mount --bind /dev/null \"$(readlink -f \"$l\")\"; done";
             }),
        make("ASettingsFolderThatCannotBeMade",
             [](Fault& f) {
                 f.settingsFolderIsAFile = true;
                 f.said = "cannot be written; settings are not kept";
             }),
        make("ADamagedSettingsFile",
             [](Fault& f) {
                 f.settings = "[General]\nsponsor=dword:00000001\nlastLogin=sz:anna@example.org\n[Gene";
                 f.said = "was damaged; a copy is kept";
             }),
        make("AFileSystemThatRefusesTheWrite",
             [](Fault& f) {
                 // 16 bytes is less than the settings file, so any rewrite is refused and the old
                 // file must survive.
                 f.fileSizeLimit = 16;
                 f.said = "could not be written; changes are not kept";
             })),
    [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

} // namespace
