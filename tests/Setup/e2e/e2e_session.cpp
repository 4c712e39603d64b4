#include "e2e_session.h"

#include <X11/Xlib.h>

#include "Platform/w32.h"
#include "tests/support/PngFiles.h"
#include "tests/support/Xvfb.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The uid and gid of the unprivileged user the program runs as when the
// tests run as root and a folder must be read-only for it.
const uid_t kNobody = 65534;

// One Xvfb server for the test program, with the two screens the tests use;
// started on first use, stopped when the program ends.
class Server {
public:
    static Server& Get()
    {
        static Server server;
        return server;
    }
    // ":N.screen", or "" when no server could be started.
    std::string Display(int screen) const { return m_display.empty() ? "" : m_display + "." + std::to_string(screen); }
    ~Server()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    Server()
    {
        // Programs the setup starts outlive it; they come back to this
        // process to be collected.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        for (int n = 100 + getpid() % 100, tries = 0; tries < 20 && m_display.empty(); n++, tries++) {
            std::string display = ":" + std::to_string(n);
            m_pid = fork();
            if (m_pid == 0) {
                int null = open("/dev/null", O_WRONLY);
                dup2(null, 2);
                // No reset when the last client goes: Xvfb with two screens
                // does not survive one.
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-screen", "1", "1024x768x24",
                       "-nolisten", "tcp", "-noreset", (char*)nullptr);
                _exit(127);
            }
            if (m_pid < 0) return;
            bool up = E2eWaitFor(
                [&] {
                    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return true;
                    ::Display* x = XOpenDisplay(display.c_str());
                    if (!x) return false;
                    XCloseDisplay(x);
                    m_display = display;
                    return true;
                },
                5000);
            if (!up || m_display.empty()) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
            }
        }
    }
    pid_t m_pid = -1;
    std::string m_display;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Runs a program and waits for it; prepare readies the child before the
// program replaces it.
void RunAndWait(const std::vector<std::string>& args, const std::function<void()>& prepare)
{
    pid_t pid = fork();
    if (pid == 0) {
        prepare();
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
}

// Runs a program with DISPLAY set and waits for it.
void RunWithDisplay(const std::string& display, const std::vector<std::string>& args)
{
    RunAndWait(args, [&] { setenv("DISPLAY", display.c_str(), 1); });
}

#ifdef SETUP_WINE_EXE
// The environment every Wine program of the tests runs in: the prefix, no
// debug output, no Mono or Gecko installers, and no Linux menu or desktop
// entries made for the shortcuts.
void WineEnvironment()
{
    setenv("WINEPREFIX", WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
}

// The tests' Wine prefix, made by the first test that needs it and kept for
// the next; its server stays up between the programs so that each start
// costs no server start-up. In it, documents open with the desktop's opener
// (winebrowser hands them to xdg-open), as addresses do, instead of in
// Notepad; and "Times New Roman" and "Arial" are the metric-compatible
// Liberation fonts, which the Linux program draws them with.
class WinePrefix {
public:
    static WinePrefix& Get()
    {
        static WinePrefix prefix;
        return prefix;
    }
    // The user's desktop and Start menu Programs folders in the prefix.
    const std::string& Desktop() const { return m_desktop; }
    const std::string& Programs() const { return m_programs; }

    // Readies the server for a program on the display (":N.screen"). Wine's
    // desktop process takes the screen size from the display it started on
    // and keeps it for the server's life, so a program on another display or
    // screen than the last one (each test program has an Xvfb of its own)
    // gets a fresh server.
    void Serve(const std::string& display) const
    {
        std::string marker = std::string(WINE_PREFIX) + "/e2e-display";
        if (Slurp(marker) == display) return;
        Run({"wineserver", "-k"});
        Run({"wineserver", "-w"});
        Run({"wineserver", "-p30"});
        std::ofstream(marker) << display;
    }

private:
    WinePrefix()
    {
        std::string prefix = WINE_PREFIX;
        bool made = fs::exists(prefix + "/system.reg");
        if (!made) Run({"wineboot", "-i"});
        std::string name;
        for (const fs::directory_entry& user : fs::directory_iterator(prefix + "/drive_c/users")) {
            if (user.path().filename() != "Public") name = user.path().filename().string();
        }
        std::string home = prefix + "/drive_c/users/" + name;
        m_desktop = home + "/Game Desktop";
        m_programs = home + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs";
        fs::create_directories(m_desktop);
        fs::create_directories(m_programs);
        // The desktop folder has a blank in its name, as many have on Windows,
        // so that the self-delete batch there must quote its paths.
        if (!made) {
            std::ofstream(prefix + "/e2e.reg")
                << "REGEDIT4\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell "
                   "Folders]\n"
                   "\"Desktop\"=\"C:\\\\users\\\\"
                << name
                << "\\\\Game Desktop\"\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n"
                   "\"Times New Roman\"=\"Liberation Serif\"\n"
                   "\"Arial\"=\"Liberation Sans\"\n\n"
                   "[HKEY_CLASSES_ROOT\\.txt]\n@=\"txtfile\"\n\n"
                   "[HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command]\n"
                   "@=\"winebrowser \\\"%1\\\"\"\n\n"
                   "[HKEY_CLASSES_ROOT\\inifile\\shell\\open\\command]\n"
                   "@=\"winebrowser \\\"%1\\\"\"\n";
            Run({"wine", "reg", "import", "Z:" + prefix + "/e2e.reg"});
        }
        Run({"wineserver", "-p30"});
    }
    // Runs a Wine tool quietly, with no display.
    static void Run(const std::vector<std::string>& args)
    {
        RunAndWait(args, [] {
            WineEnvironment();
            unsetenv("DISPLAY");
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        });
    }
    std::string m_desktop;
    std::string m_programs;
};

// Empties a folder, keeping the folder.
void Empty(const std::string& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}
#endif

} // namespace

bool E2eWaitFor(const std::function<bool()>& done, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (done()) return true;
        usleep(10000);
    }
    return done();
}

std::string E2eMissingTool()
{
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (!OnPath(tool)) return tool;
    }
#ifdef SETUP_WINE_EXE
    if (!OnPath("wine")) return "wine";
    if (!fs::exists(SETUP_WINE_EXE)) return SETUP_WINE_EXE " (scripts/build-windows.sh setup demo_game)";
    if (!fs::exists(WIN_DEMO_DIR "/vorbo.exe")) return WIN_DEMO_DIR "/vorbo.exe (scripts/build-windows.sh demo_game)";
#endif
    return "";
}

// ---------------------------------------------------------------------------
// The game folder

E2eGame::E2eGame(bool wine, const std::string& name) : m_wine(wine)
{
    char root[] = "/tmp/setup-e2e-XXXXXX";
    m_root = mkdtemp(root);
    // Under Wine the game folder's name has a blank, so that the self-delete
    // batch must quote it.
    m_folder = m_root + "/" + (!name.empty() ? name : wine ? "the game" : "game");
    fs::create_directories(fs::path(m_folder).parent_path());
    m_home = m_root + "/home";
    m_desktop = m_home + "/Desktop";
    m_programs = m_home + "/.local/share/applications";
#ifdef SETUP_WINE_EXE
    // Without the Windows build there is nothing to copy, and the fixture
    // skips the test.
    if (m_wine && E2eMissingTool().empty()) {
        m_desktop = WinePrefix::Get().Desktop();
        m_programs = WinePrefix::Get().Programs();
        Empty(m_desktop);
        Empty(m_programs);
        fs::copy(WIN_DEMO_DIR, m_folder, fs::copy_options::recursive);
        fs::copy_file(SETUP_WINE_EXE, Path(Program()));
    }
#endif
    if (!m_wine) {
        fs::copy(DEMO_DIR, m_folder, fs::copy_options::recursive);
        fs::copy_file(SETUP_EXE, Path(Program()));
    }
    fs::create_directories(Desktop());
    fs::create_directories(Programs());
    fs::create_directories(m_root + "/bin");
    std::ofstream(m_root + "/bin/xdg-open") << "#!/bin/sh\necho \"$1\" >> \"" << m_root << "/opened\"\n";
    fs::permissions(m_root + "/bin/xdg-open", fs::perms::all);
    // Everyone may read and write what is here, for the unprivileged runs.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root)) {
        const fs::perms readwrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : readwrite, fs::perm_options::add);
    }
    fs::permissions(m_root, fs::perms::all);
}

E2eGame::~E2eGame()
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root, ignored)) {
        chmod(entry.path().c_str(), 0777);
    }
    fs::remove_all(m_root, ignored);
}

void E2eGame::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    chmod(Path(name).c_str(), 0666);
}

std::string E2eGame::Read(const std::string& name) const
{
    return Slurp(Path(name));
}

bool E2eGame::Exists(const std::string& name) const
{
    return fs::exists(Path(name));
}

void E2eGame::Remove(const std::string& name) const
{
    fs::remove(Path(name));
}

void E2eGame::MakeReadOnly(const std::string& name)
{
    m_readonly = true;
    std::string path = name.empty() ? m_folder : Path(name);
    chmod(path.c_str(), fs::is_directory(path) ? 0555 : 0444);
}

std::string E2eGame::Ini(const char* section, const char* key) const
{
    char value[256];
    GetPrivateProfileStringA(section, key, "", value, sizeof(value), Path("vorbo.ini").c_str());
    return value;
}

bool E2eGame::WaitIni(const char* section, const char* key, const std::string& value) const
{
    return E2eWaitFor([&] { return Ini(section, key) == value; });
}

std::vector<std::string> E2eGame::Opened() const
{
    std::vector<std::string> lines;
    std::istringstream in(Slurp(m_root + "/opened"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

#ifdef SETUP_WINE_EXE
void E2eGame::ShellOpen(const std::string& path) const
{
    RunAndWait({"wine", "start", "/unix", path}, [&] {
        WineEnvironment();
        unsetenv("DISPLAY");
        setenv("HOME", m_home.c_str(), 1);
        const char* search = getenv("PATH");
        setenv("PATH", (m_root + "/bin:" + (search ? search : "/usr/bin:/bin")).c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
    });
}
#endif

// ---------------------------------------------------------------------------
// The setup program

E2eSetup::E2eSetup(const E2eGame& game, int screen, const std::string& args, bool byPath)
{
    m_display = Server::Get().Display(screen);
    m_screen = std::to_string(screen);
    static int runs = 0;
    m_errfile = game.Folder() + "/../stderr" + std::to_string(++runs);
    m_x = m_display.empty() ? nullptr : XOpenDisplay(m_display.c_str());
    // A window the tests look at may be gone by the time they ask about it
    // (Wine makes and drops helper windows all the time): the call then
    // fails, instead of Xlib ending the test program.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    bool unprivileged = game.ReadOnly() && geteuid() == 0;
#ifdef SETUP_WINE_EXE
    if (game.Wine()) WinePrefix::Get().Serve(m_display);
#endif
    m_pid = fork();
    if (m_pid == 0) {
        // A group of its own: the programs it starts are ended with it.
        setpgid(0, 0);
        int err = open(m_errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(err, 1);
        dup2(err, 2);
        if (chdir(game.Folder().c_str()) != 0) _exit(126);
        setenv("DISPLAY", m_display.c_str(), 1);
        setenv("HOME", game.Home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (game.Home() + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (game.Home() + "/.local/share").c_str(), 1);
        setenv("XDG_DESKTOP_DIR", game.Desktop().c_str(), 1);
        const char* path = getenv("PATH");
        setenv("PATH", (game.Folder() + "/../bin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        if (unprivileged && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
        std::vector<std::string> words = Words(args);
        std::string program = byPath ? game.Path(game.Program()) : std::string("./") + game.Program();
        std::vector<char*> argv{program.data()};
#ifdef SETUP_WINE_EXE
        if (game.Wine()) {
            WineEnvironment();
            argv.insert(argv.begin(), const_cast<char*>("wine"));
        }
#endif
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

E2eSetup::~E2eSetup()
{
    if (m_pid > 0) {
        kill(-m_pid, SIGKILL);
        if (m_status == -1) waitpid(m_pid, nullptr, 0);
        // Programs it started and that were moved to this process.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    }
    if (m_x) XCloseDisplay(m_x);
}

E2eSetup::XWindow E2eSetup::FindWindow(const std::string& title, XWindow except) const
{
    if (!m_x) return 0;
    Window root, parent, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; i++) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (children[i] != except && XGetWindowAttributes(m_x, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(m_x, children[i], &name) && name && name == title) {
            found = children[i];
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

bool E2eSetup::WaitWindow()
{
    return E2eWaitFor([&] { return (m_window = FindWindow()) != 0; }, 30000);
}

bool E2eSetup::Origin(int& x, int& y) const
{
    Window child;
    return m_window && XTranslateCoordinates(m_x, m_window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
}

int E2eSetup::ScreenW() const
{
    return DisplayWidth(m_x, DefaultScreen(m_x));
}

int E2eSetup::ScreenH() const
{
    return DisplayHeight(m_x, DefaultScreen(m_x));
}

std::string E2eSetup::Title() const
{
    char* name = nullptr;
    std::string title;
    if (m_window && XFetchName(m_x, m_window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

int E2eSetup::ShapeRectangles() const
{
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(m_x, m_window, ShapeBounding, &count, &ordering);
    if (rectangles) XFree(rectangles);
    return count;
}

unsigned E2eSetup::Pixel(int x, int y) const
{
    XImage* image = XGetImage(m_x, m_window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    unsigned pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

E2eSetup::Picture E2eSetup::Capture() const
{
    Picture picture;
    XWindowAttributes attributes;
    if (!m_window || !XGetWindowAttributes(m_x, m_window, &attributes)) return picture;
    XImage* image = XGetImage(m_x, m_window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) picture.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return picture;
}

void E2eSetup::Shot(const std::string& name) const
{
    const char* folder = getenv("SETUP_E2E_SHOTS");
    if (!folder) return;
    Picture picture = Capture();
    if (picture.pixels.empty()) return;
    WritePng(std::string(folder) + "/" + name + ".png", picture.width, picture.height, [&](int x, int y) {
        unsigned pixel = picture.pixels[y * picture.width + x];
        return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
    });
}

void E2eSetup::Xdotool(const std::vector<std::string>& args) const
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    RunWithDisplay(m_display, command);
}

namespace {

// Whether a thread of the process or of a process it started is running or
// waiting to run; false for a process that has ended.
bool Busy(const std::string& pid)
{
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + pid + "/task", error)) {
        // The state follows the name, which is in parentheses and may hold
        // blanks.
        const std::string stat = Slurp(task.path().string() + "/stat");
        const size_t end = stat.rfind(')');
        if (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'R') return true;
        for (const std::string& child : Words(Slurp(task.path().string() + "/children")))
            if (Busy(child)) return true;
    }
    return false;
}

} // namespace

void E2eSetup::WaitIdle() const
{
    // Seen idle twice in a row, so that a program between two messages is
    // not taken for one waiting for input.
    int idle = 0;
    for (int waited = 0; waited < 10000 && idle < 2; waited += 10) {
        idle = Busy(std::to_string(m_pid)) ? 0 : idle + 1;
        usleep(10000);
    }
}

void E2eSetup::Click(int x, int y) const
{
    WaitIdle();
    ClickNow(x, y);
}

void E2eSetup::ClickNow(int x, int y) const
{
    int left = 0, top = 0;
    Origin(left, top);
    // Every click starts with a click on the page's plain parchment, which
    // takes nothing, so that the pointer comes onto the button from the
    // background as a hand on a mouse brings it (Tap comes straight from
    // wherever the pointer was). The server takes the moves and clicks in
    // order; waiting for a move (--sync) would wait for ever when the
    // pointer is already there.
    Xdotool({"mousemove", "--screen", m_screen, std::to_string(left + kPlainX), std::to_string(top + kPlainY), "click",
             "1", "mousemove", "--screen", m_screen, std::to_string(left + x), std::to_string(top + y), "click", "1"});
}

void E2eSetup::Key(XWindow window, const std::string& key) const
{
    int x = 0, y = 0;
    Window child;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_x, window, &attributes) ||
        !XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), attributes.width / 2, attributes.height / 2, &x,
                               &y, &child))
        return;
    Xdotool({"mousemove", "--screen", m_screen, std::to_string(x), std::to_string(y), "key", key});
}

void E2eSetup::Tap(int x, int y) const
{
    int left = 0, top = 0;
    Origin(left, top);
    Xdotool({"mousemove", "--screen", m_screen, std::to_string(left + x), std::to_string(top + y), "click", "1"});
}

E2eSetup::Picture E2eSetup::WaitNewPicture(const Picture& before) const
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        Picture now = Capture();
        if (!now.pixels.empty() && now != before) {
            // Long enough that a window mapped but not yet painted on a busy
            // machine is not taken for the page.
            usleep(600000);
            if (Capture() == now) return now;
        } else {
            usleep(10000);
        }
    }
    return Picture{};
}

bool E2eSetup::WaitPicture(const Picture& picture) const
{
    return E2eWaitFor([&] { return Capture() == picture; });
}

void E2eSetup::MoveAway() const
{
    Xdotool({"mousemove", "--screen", m_screen, "0", "0"});
}

void E2eSetup::Drag(int x, int y, int dx, int dy) const
{
    int left = 0, top = 0;
    Origin(left, top);
    x += left;
    y += top;
    // The dialog takes the grip from where the pointer is when it handles the
    // press, so the pointer waits there a moment before it moves.
    Xdotool({"mousemove",
             "--screen",
             m_screen,
             std::to_string(x),
             std::to_string(y),
             "mousedown",
             "1",
             "sleep",
             "0.5",
             "mousemove",
             "--screen",
             m_screen,
             std::to_string(x + dx / 2),
             std::to_string(y + dy / 2),
             "mousemove",
             "--screen",
             m_screen,
             std::to_string(x + dx),
             std::to_string(y + dy),
             "mouseup",
             "1"});
}

int E2eSetup::WaitExit(int ms)
{
    E2eWaitFor(
        [&] {
            int status = 0;
            if (m_status == -1 && waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            return m_status != -1;
        },
        ms);
    return m_status >= 1000 ? -1 : m_status;
}

bool E2eSetup::Running()
{
    return WaitExit(0) == -1 && m_status == -1;
}

std::string E2eSetup::Errors() const
{
    return Slurp(m_errfile);
}
