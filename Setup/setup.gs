// The setup program's pages: run the game, change its options in vorbo.ini,
// create and remove its shortcuts, uninstall it, and show what it is about.
// Every page is rebuilt from nothing by the command of the button that leads
// to it; every setting is written to vorbo.ini at once.

#def WNDW 240
#def WNDH 315
#def SCRWB 256
#def SCRHB 192
#def CFGFILE "vorbo.ini"
#def KEYCOLOR 0xFF00FF
#def DISABLEDCOLOR 0x487AAE
#def TK_WEBSITE "https://tumblekit.example.org"
#def FH_WEBSITE "https://fernhollow.example.org"
#def TK_CREDITS "the Tumblekit engine authors"
#def GAMEEXE "vorbo.exe"
// The open mode of a new file only (write, with the new-file flag): it fails
// where the name is taken, and so never writes into what is there.
#def NEWFILE 5

// What a button asks of its page's setter: the number in its command, which
// SetterCmd writes.
#def LANGUAGE_NEXT 0
#def VIDEO_API 0
#def VIDEO_WINDOWED 1
#def VIDEO_RESOLUTION 2
#def VIDEO_SCALE 3
#def VIDEO_BPP 0
#def VIDEO_REFRESH 1
#def AUDIO_ENABLED 0
#def AUDIO_FX_DOWN 1
#def AUDIO_FX_UP 2
#def AUDIO_MUSIC_DOWN 3
#def AUDIO_MUSIC_UP 4
#def INPUT_KEYBOARD 0
#def INPUT_JOYSTICK 1
#def INPUT_RUMBLE 2
#def ADVANCED_COOL 0
#def ADVANCED_LOG 1
#def INSTALL_SHORTCUT 0
#def INSTALL_GROUP 1
#def UNINSTALL_SHORTCUT 0
#def UNINSTALL_GROUP 1
#def UNINSTALL_FILES 2
#def UNINSTALL_SAVES 3

str g_game_title, g_game_version, g_game_author, g_game_website, g_game_readme, g_game_about, g_game_shortcut
tab g_game_languages
str g_param, g_path
int g_readonly, g_install_mode
str g_installer, g_uninstaller
int g_installshortcut, g_installgroup
tab g_uninstalloptions

int g_resbak, g_resage, g_resbrowse, g_resfnt1, g_resfnt2, g_resfnt3
tab g_resicon

// Every key the game reads, with the value it gets when vorbo.ini lacks it.
tab g_cfgdefaults

////////////////////////////////////////////////////////////////////////////
// Building blocks
////////////////////////////////////////////////////////////////////////////

// 1 when the file can be opened for reading: on disk, in vorbo.pak or among
// the program's resources. An empty name is no file.
func FileExists(name)
{
    if (strempty(name)) return 0;
    f = gs_fileopen(name, 0);
    if (f) {
        gs_fileclose(f);
        return 1;
    }
    return 0;
}

// 1 when a new file can be made in the current folder; it is made and removed
// again. Whatever already bears the name (the player's file, a link) is left
// as it is, and the next name is tried.
func FolderWritable()
{
    for (i = 0; i < 10; i++) {
        name = "dummy";
        if (i) name += (str)i;
        f = gs_fileopen(name, NEWFILE);
        if (f) {
            gs_fileclose(f);
            AppDel(0, name, 0);
            return 1;
        }
    }
    return 0;
}

// The value of a key in vorbo.ini, or no value when it is missing or no
// number: callers test the result with ?, and a setter stops without
// rebuilding its page. (Assigning no value leaves a variable as it was, so
// the result goes into a variable not set before.)
func CfgRead(section, key)
{
    val = 0;
    if (!gs_inigetint(CFGFILE, section, key, &val)) return;
    return val;
}

// The value of a key in vorbo.ini, or def when it is missing or no number.
func CfgGet(section, key, def)
{
    val = CfgRead(section, key);
    if (!?val) return def;
    return val;
}

// Steps a key of vorbo.ini by step: wrapping around min..max, or clamped to
// it when noroll is given. 0, and nothing changed, when the key is missing.
func CfgUpdate(section, key, step, min, max, noroll)
{
    val = CfgRead(section, key);
    if (!?val) return 0;
    val += step;
    if (?noroll) {
        if (val < min) val = min;
        if (val > max) val = max;
    } else {
        if (val > max) val = min;
        if (val < min) val = max;
    }
    gs_inisetint(CFGFILE, section, key, val);
    return 1;
}

// Writes every key of vorbo.ini back with its value, or its default when it
// is missing, so that every key exists afterwards.
func CfgWriteDefaults()
{
    for (s = 0; s < tabsize(&g_cfgdefaults); s++) {
        section = g_cfgdefaults[s][0];
        for (k = 1; k < sizeof(g_cfgdefaults[s]); k += 2) {
            key = g_cfgdefaults[s][k];
            gs_inisetint(CFGFILE, section, key, CfgGet(section, key, g_cfgdefaults[s][k + 1]));
        }
    }
}

// A value of the game's info file, or def when the file has none.
func GameInfo(key, def)
{
    val = AppGetGameInfo(key);
    if (strempty(val)) return def;
    return val;
}

func ReadGameInfo()
{
    g_game_title = GameInfo("game_title", "Vorbo Game");
    g_game_version = AppGetGameInfo("game_version");
    g_game_author = AppGetGameInfo("game_author");
    g_game_website = AppGetGameInfo("game_website");
    g_game_about = GameInfo("game_about", "Tumblekit created by\n" + TK_CREDITS + "\n" + TK_WEBSITE);
    g_game_shortcut = GameInfo("game_shortcut", "Vorbo");
    readme = "readme.txt";
    if (FileExists("readme.html")) readme = "readme.html";
    if (FileExists("readme.doc")) readme = "readme.doc";
    if (FileExists("readme.pdf")) readme = "readme.pdf";
    g_game_readme = GameInfo("game_readme", readme);
    g_game_languages = {};
    languages = AppGetGameInfo("game_languages");
    if (!strempty(languages)) {
        g_game_languages = strexplode(languages, ',');
        for (i = 0; i < tabsize(&g_game_languages); i++) g_game_languages[i] = strtrim(g_game_languages[i], " \t");
    }
}

func LoadResources()
{
    g_resbak = ResBitmap("background.png");
    g_resage = ResBitmap("tumblekit.png");
    g_resbrowse = ResBitmap("browse.png");
    names = {"pc", "disk", "video", "audio", "input", "advanced"};
    g_resicon = tab(6);
    for (i = 0; i < 6; i++) g_resicon[i] = ResBitmap("icon_" + names[i] + ".png");
    g_resfnt1 = ResFont("Times New Roman", 0, 20, QUALITY);
    g_resfnt2 = ResFont("Arial", 5, 14, QUALITY);
    g_resfnt3 = ResFont("Arial", 4, 12, QUALITY);
}

// An image item showing the w x h picture res at (x, y), its magenta
// transparent when key is given.
func image(res, x, y, w, h, key)
{
    ItemNew();
    ItemSet(IITYPE, IITYPE_IMG);
    ItemSet(IIRECT, x, y, x + w, y + h);
    ItemSet(IIIMGRES, res);
    ItemSet(IIIMGMAP, 0, 0, w, h);
    if (?key) {
        ItemSet(IIIMGBLEND, IIBLEND_COLORKEY);
        ItemSet(IICOLORKEY, key);
    }
}

// Starts a page: the background, the engine logo that opens the engine's
// website, and the page icon when one is given.
func background_img(icon)
{
    image(g_resbak, 0, 0, WNDW, WNDH);
    image(g_resage, 174, 206, 35, 58, KEYCOLOR);
    ItemNew();
    ItemSet(IITYPE, IITYPE_BUTTON);
    ItemSet(IIINTERACTIVE, 1);
    ItemSet(IIRECT, 174, 206, 209, 264);
    ItemSet(IIBUTCMDTEXT, "gs_shell(TK_WEBSITE);");
    if (?icon) image(g_resicon[icon], 30, 55, 34, 34, KEYCOLOR);
}

func button_main(text, x, y, w, cmd, tooltip)
{
    ItemNew();
    ItemSet(IITYPE, IITYPE_BUTTON);
    ItemSet(IIINTERACTIVE, 1);
    ItemSet(IIRECT, x, y, x + w, y + 20);
    ItemSet(IITEXT, text);
    ItemSet(IITXTRES, g_resfnt1);
    ItemSet(IITXTALIGN, IIALIGN_CENTERX | IIALIGN_CENTERY);
    ItemSet(IICOLOR, 0x000000, 0x000000);
    ItemSet(IIBUTCMDTEXT, cmd);
    if (?tooltip) ItemSet(IITOOLTIP, tooltip);
}

// The command of a setter's button: "setter(n);".
func SetterCmd(setter, n)
{
    return setter + "(" + (str)n + ");";
}

// Greys out the button just made and stops it taking clicks.
func button_disable()
{
    ItemSet(IIINTERACTIVE, 0);
    ItemSet(IICOLOR, DISABLEDCOLOR);
}

func textbox(text, x, y, w, h, font)
{
    ItemNew();
    ItemSet(IITYPE, IITYPE_TEXT);
    ItemSet(IIRECT, x, y, x + w, y + h);
    ItemSet(IITEXT, text);
    ItemSet(IITXTRES, font);
    ItemSet(IICOLOR, 0x000000);
    ItemSet(IITXTSINGLELINE, 0);
}

// A choice of the install and uninstall pages: a button with its name on the
// left and "yes" or "no" on the right.
func choice(text, y, cmd, tooltip, chosen)
{
    button_main(text, 35, y, 170, cmd, tooltip);
    ItemSet(IITXTALIGN, IIALIGN_LEFT | IIALIGN_CENTERY);
    textbox(chosen ? "yes" : "no", 35, y, 170, 20, g_resfnt1);
    ItemSet(IITXTALIGN, IIALIGN_RIGHT | IIALIGN_CENTERY);
}

// Shows a message for a number of seconds (the window takes no input
// meanwhile), then runs the command when there is one.
func PageMessage(message, command, seconds)
{
    DlgClear();
    background_img();
    textbox(message, 20, 120, 200, 100, g_resfnt1);
    ItemSet(IITXTALIGN, IIALIGN_CENTERX);
    DlgRepaint();
    if (seconds > 0) {
        start = gs_time();
        while (gs_time() - start < seconds * 1000) ;
    }
    if (command != "") gs_dostring(command);
}

////////////////////////////////////////////////////////////////////////////
// Main page
////////////////////////////////////////////////////////////////////////////

func PageMain()
{
    DlgClear();
    background_img(g_readonly ? 1 : 0);
    button_main("run", 70, 100, 100, "RunGame();", "play the game");
    // Only a program that can start here: not a folder, a file without its
    // execute bit, or a copy inside vorbo.pak. Where the game has no
    // vorbo.exe, a native vorbo beside it is started.
    if (!AppCanLaunch(GAMEEXE)) button_disable();
    button_main("config", 70, 122, 100, "PageConfig();", "open config page");
    if (g_readonly) button_disable();
    if (g_install_mode) {
        button_main("install", 70, 144, 100, "RunInstaller();", "install the game");
        if (!FileExists(g_installer)) button_disable();
        button_main("uninstall", 70, 166, 100, "RunUninstaller();", "uninstall the game");
        if (!FileExists(g_uninstaller)) button_disable();
    } else {
        button_main("install", 70, 144, 100, "PageInstallPre();", "install game's shortcuts");
        if (g_readonly) button_disable();
        button_main("uninstall", 70, 166, 100, "PageUninstallPre();", "uninstall the game");
        if (g_readonly) button_disable();
    }
    button_main("about", 70, 188, 100, "PageAbout();", "open about page");
    button_main("exit", 70, 232, 100, "DlgClose();", "exit setup");
    DlgRepaint();
}

////////////////////////////////////////////////////////////////////////////
// Configuration pages
////////////////////////////////////////////////////////////////////////////

func PageConfig()
{
    DlgClear();
    background_img();
    button_main("video", 70, 100, 100, "PageConfigVideo();", "set video options");
    button_main("audio", 70, 122, 100, "PageConfigAudio();", "set audio options");
    button_main("input", 70, 144, 100, "PageConfigInput();", "set input options");
    button_main("advanced", 70, 166, 100, "PageConfigAdvanced();", "set advanced options");
    count = tabsize(&g_game_languages);
    language = CfgGet("LOCALIZATION", "language", 0);
    if (language >= 0 && language < count) {
        button_main(g_game_languages[language], 70, 188, 100, SetterCmd("ConfigSet", LANGUAGE_NEXT), "choose game's language.");
        if (count < 2) button_disable();
    }
    button_main("back", 70, 232, 100, "PageMain();", "back to main page");
    DlgRepaint();
}

func ConfigSet(cmd)
{
    if (cmd == LANGUAGE_NEXT) {
        if (!CfgUpdate("LOCALIZATION", "language", 1, 0, tabsize(&g_game_languages) - 1)) return;
    }
    PageConfig();
}

// The resolutions the game offers: the usual four with the desktop's own
// merged in by size.
func ResolutionList()
{
    list = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}};
    dw = DesktopW();
    dh = DesktopH();
    n = tabsize(&list);
    for (i = 0; i < n; i++) {
        w = list[i][0];
        h = list[i][1];
        if (w == dw && h == dh) return list;
        if (w > dw || (w == dw && h > dh)) {
            tabins(&list, i, 1);
            list[i] = {dw, dh};
            return list;
        }
    }
    tabadd(&list, 1);
    list[n] = {dw, dh};
    return list;
}

func Min(a, b)
{
    if (a < b) return a;
    return b;
}

// The largest game scale: what the largest resolution holds, at least 4.
func ScaleMax(list)
{
    last = tabsize(&list) - 1;
    max = Min(list[last][0] / SCRWB, list[last][1] / SCRHB);
    if (max < 4) max = 4;
    return max;
}

func PageConfigVideo()
{
    DlgClear();
    background_img(2);
    api = CfgGet("VIDEO", "api", 1);
    windowed = CfgGet("VIDEO", "windowed", 1);
    width = CfgGet("VIDEO", "width", 640);
    height = CfgGet("VIDEO", "height", 480);
    scale = CfgGet("VIDEO", "scale", 2);
    button_main(api ? "OpenGL" : "DirectX", 70, 100, 100, SetterCmd("ConfigVideoSet", VIDEO_API), "select video api");
    button_main(windowed ? "windowed" : "full screen", 70, 122, 100, SetterCmd("ConfigVideoSet", VIDEO_WINDOWED),
                "select video mode:\nif you are using a LCD monitor,\nselect the native resolution \nif going in full-screen.");
    label = "full scale";
    if (scale) label = "scale x" + (str)scale;
    button_main(label, 70, 144, 100, SetterCmd("ConfigVideoSet", VIDEO_SCALE), "select game scale:\nchoose full scale for resolution fit.");
    tip = "select video resolution:\nchoose a smaller resolution on slower computers.";
    if (width == DesktopW() && height == DesktopH()) tip += "\n( desktop resolution selected )";
    button_main((str)width + " x " + (str)height, 20, 166, 200, SetterCmd("ConfigVideoSet", VIDEO_RESOLUTION), tip);
    button_main("advanced", 70, 205, 100, "PageConfigVideoAdvanced();", "set advanced video options");
    if (windowed) button_disable();
    button_main("back", 70, 232, 100, "PageConfig();", "back to config page");
    DlgRepaint();
}

// The next resolution, with the scale lowered to what it holds.
func NextResolution()
{
    list = ResolutionList();
    n = tabsize(&list);
    width = CfgRead("VIDEO", "width");
    if (!?width) return 0;
    height = CfgRead("VIDEO", "height");
    if (!?height) return 0;
    for (i = 0; i < n; i++) {
        if (list[i][0] == width && list[i][1] == height) break;
    }
    i++;
    if (i >= n) i = 0;
    width = list[i][0];
    height = list[i][1];
    gs_inisetint(CFGFILE, "VIDEO", "width", width);
    gs_inisetint(CFGFILE, "VIDEO", "height", height);
    scale = CfgRead("VIDEO", "scale");
    if (!?scale) return 0;
    scale = Min(Min(Min(width / SCRWB, height / SCRHB), ScaleMax(list)), scale);
    gs_inisetint(CFGFILE, "VIDEO", "scale", scale);
    return 1;
}

// The next scale, with the smallest resolution that holds it (the desktop's
// for full scale).
func NextScale()
{
    list = ResolutionList();
    n = tabsize(&list);
    if (!CfgUpdate("VIDEO", "scale", 1, 0, ScaleMax(list))) return 0;
    scale = CfgRead("VIDEO", "scale");
    if (!?scale) return 0;
    if (scale == 0) {
        width = DesktopW();
        height = DesktopH();
    } else {
        found = -1;
        for (i = n - 1; i >= 0; i--) {
            if (list[i][0] < SCRWB * scale || list[i][1] < SCRHB * scale) {
                found = i;
                break;
            }
        }
        found++;
        if (found >= n) found = n - 1;
        width = list[found][0];
        height = list[found][1];
    }
    gs_inisetint(CFGFILE, "VIDEO", "width", width);
    gs_inisetint(CFGFILE, "VIDEO", "height", height);
    return 1;
}

func ConfigVideoSet(cmd)
{
    done = 0;
    if (cmd == VIDEO_API) done = CfgUpdate("VIDEO", "api", 1, 0, 1);
    if (cmd == VIDEO_WINDOWED) done = CfgUpdate("VIDEO", "windowed", 1, 0, 1);
    if (cmd == VIDEO_RESOLUTION) done = NextResolution();
    if (cmd == VIDEO_SCALE) done = NextScale();
    if (done) PageConfigVideo();
}

func PageConfigVideoAdvanced()
{
    DlgClear();
    background_img(2);
    bpp = CfgGet("VIDEO", "bpp", 32);
    refresh = CfgGet("VIDEO", "refresh", 0);
    bppcmd = SetterCmd("AdvancedConfigVideoSet", VIDEO_BPP);
    if (bpp == 16) button_main("quality low", 60, 100, 120, bppcmd, "select quality: 16 bits per pixel");
    else button_main("quality high", 60, 100, 120, bppcmd, "select quality: 32 bits per pixel");
    label = "refresh default";
    if (refresh) label = "refresh  " + (str)refresh + "Hz";
    button_main(label, 60, 122, 120, SetterCmd("AdvancedConfigVideoSet", VIDEO_REFRESH), "select monitor refresh rate");
    button_main("back", 60, 232, 120, "PageConfigVideo();", "back to video options");
    DlgRepaint();
}

func AdvancedConfigVideoSet(cmd)
{
    if (cmd == VIDEO_BPP) {
        bpp = CfgRead("VIDEO", "bpp");
        if (!?bpp) return;
        gs_inisetint(CFGFILE, "VIDEO", "bpp", (bpp == 32) ? 16 : 32);
    }
    if (cmd == VIDEO_REFRESH) {
        rates = {0, 60, 75, 85, 100, 120};
        refresh = CfgRead("VIDEO", "refresh");
        if (!?refresh) return;
        next = 0;
        for (i = 0; i < tabsize(&rates); i++) {
            if (rates[i] == refresh) {
                if (i + 1 < tabsize(&rates)) next = rates[i + 1];
                break;
            }
        }
        gs_inisetint(CFGFILE, "VIDEO", "refresh", next);
    }
    PageConfigVideoAdvanced();
}

// A volume: its value between a "-" and a "+" button.
func volume(text, y, down, up, downtip, uptip)
{
    textbox(text, 70, y, 100, 20, g_resfnt1);
    ItemSet(IITXTALIGN, IIALIGN_CENTERX | IIALIGN_CENTERY);
    button_main("-", 50, y, 20, down, downtip);
    button_main("+", 170, y, 20, up, uptip);
}

func PageConfigAudio()
{
    DlgClear();
    background_img(3);
    enabled = CfgGet("AUDIO", "enabled", 1);
    volmusic = CfgGet("AUDIO", "volmusic", 100);
    volfx = CfgGet("AUDIO", "volfx", 100);
    button_main(enabled ? "enabled" : "disabled", 70, 100, 100, SetterCmd("ConfigAudioSet", AUDIO_ENABLED),
                "select audio support:\nchoose disabled if you have problems\nwith your sound drivers.");
    volume("music " + (str)volmusic, 122, SetterCmd("ConfigAudioSet", AUDIO_MUSIC_DOWN), SetterCmd("ConfigAudioSet", AUDIO_MUSIC_UP),
           "decrease music volume", "increase music volume");
    volume("fx " + (str)volfx, 144, SetterCmd("ConfigAudioSet", AUDIO_FX_DOWN), SetterCmd("ConfigAudioSet", AUDIO_FX_UP),
           "decrease sound effects volume", "increase sound effects volume");
    button_main("back", 70, 232, 100, "PageConfig();", "back to config page");
    DlgRepaint();
}

func ConfigAudioSet(cmd)
{
    done = 0;
    if (cmd == AUDIO_ENABLED) done = CfgUpdate("AUDIO", "enabled", 1, 0, 1);
    if (cmd == AUDIO_FX_DOWN) done = CfgUpdate("AUDIO", "volfx", -10, 0, 100, 1);
    if (cmd == AUDIO_FX_UP) done = CfgUpdate("AUDIO", "volfx", 10, 0, 100, 1);
    if (cmd == AUDIO_MUSIC_DOWN) done = CfgUpdate("AUDIO", "volmusic", -10, 0, 100, 1);
    if (cmd == AUDIO_MUSIC_UP) done = CfgUpdate("AUDIO", "volmusic", 10, 0, 100, 1);
    if (done) PageConfigAudio();
}

func PageConfigInput()
{
    DlgClear();
    background_img(4);
    keyboard = CfgGet("INPUT", "keyboard", 1);
    joystick = CfgGet("INPUT", "joystick", 1);
    rumble = CfgGet("INPUT", "rumble", 1);
    button_main(keyboard ? "keyboard enabled" : "keyboard disabled", 50, 100, 140, SetterCmd("ConfigInputSet", INPUT_KEYBOARD),
                "select keyboard support");
    button_main(joystick ? "gamepad enabled" : "gamepad disabled", 50, 122, 140, SetterCmd("ConfigInputSet", INPUT_JOYSTICK),
                "select gamepad support");
    button_main(rumble ? "rumble on" : "rumble off", 50, 144, 140, SetterCmd("ConfigInputSet", INPUT_RUMBLE),
                "select gamepad force feedback support");
    button_main("back", 50, 232, 140, "PageConfig();", "back to config page");
    DlgRepaint();
}

func ConfigInputSet(cmd)
{
    // In the order of the INPUT_ numbers.
    keys = {"keyboard", "joystick", "rumble"};
    if (!CfgUpdate("INPUT", keys[cmd], 1, 0, 1)) return;
    keyboard = CfgRead("INPUT", "keyboard");
    if (!?keyboard) return;
    joystick = CfgRead("INPUT", "joystick");
    if (!?joystick) return;
    gs_inisetint(CFGFILE, "INPUT", "enabled", (keyboard || joystick) ? 1 : 0);
    PageConfigInput();
}

func PageConfigAdvanced()
{
    DlgClear();
    background_img(5);
    cool = CfgGet("ADVANCED", "cool", 1);
    log = CfgGet("ADVANCED", "log", 1);
    button_main(cool ? "cool cpu" : "don't cool cpu", 30, 100, 180, SetterCmd("ConfigAdvancedSet", ADVANCED_COOL),
                "selecting this option will allow your computer\nsome time to cool off during the game,\nwith expense of game speed.\ndisable it on slower computers.");
    button_main(log ? "log messages" : "don't log messages", 30, 122, 180, SetterCmd("ConfigAdvancedSet", ADVANCED_LOG),
                "if you have problems running the game,\nselect this option to log debug messages and\nsend the resulted vorbo.log file to the author.");
    button_main("edit config file", 30, 144, 180, "gs_shell(`vorbo.ini`);PageConfig();", "edit the config file manually");
    button_main("back", 30, 232, 180, "PageConfig();", "back to config page");
    DlgRepaint();
}

func ConfigAdvancedSet(cmd)
{
    done = 0;
    if (cmd == ADVANCED_COOL) done = CfgUpdate("ADVANCED", "cool", 1, 0, 1);
    if (cmd == ADVANCED_LOG) done = CfgUpdate("ADVANCED", "log", 1, 0, 1);
    if (done) PageConfigAdvanced();
}

////////////////////////////////////////////////////////////////////////////
// Install and uninstall
////////////////////////////////////////////////////////////////////////////

func PageInstallPre()
{
    g_installshortcut = 1;
    g_installgroup = 1;
    PageInstall();
}

func PageInstall()
{
    DlgClear();
    background_img(g_readonly ? 1 : 0);
    choice("desktop shortcut", 100, SetterCmd("ConfigInstallSet", INSTALL_SHORTCUT), "create desktop shortcut", g_installshortcut);
    choice("program group", 122, SetterCmd("ConfigInstallSet", INSTALL_GROUP), "create program group in the START menu",
           g_installgroup);
    button_main("proceed", 35, 205, 170, "Install();", "create the selected components");
    if (!g_installshortcut && !g_installgroup) button_disable();
    button_main("back", 35, 232, 170, "PageMain();", "back to main page");
    DlgRepaint();
}

func ConfigInstallSet(cmd)
{
    if (cmd == INSTALL_SHORTCUT) g_installshortcut = !g_installshortcut;
    if (cmd == INSTALL_GROUP) g_installgroup = !g_installgroup;
    PageInstall();
}

// The program group's links, in the order they are made: folder, link file,
// description, target, working folder, arguments. The first link makes the
// Tumblekit folder, in which the game's own folder can then be made.
func GroupLinks()
{
    group = "Tumblekit\\" + g_game_title;
    links = {
        {"Tumblekit", "Tumblekit website.lnk", "Visit the Tumblekit official website", TK_WEBSITE, "", ""},
        {"Tumblekit", "Fernhollow website.lnk", "Visit the Fernhollow Community website", FH_WEBSITE, "", ""},
        {group, g_game_shortcut + ".lnk", "Play " + g_game_title, g_path + "\\vorbo.exe", g_path, ""},
        {group, "Setup.lnk", "Set game options", g_path + "\\setup.exe", g_path, ""},
        {group, "Readme.lnk", "Read game info file", g_path + "\\" + g_game_readme, g_path, ""}
    };
    if (!strempty(g_game_website)) {
        tabadd(&links, 1);
        links[tabsize(&links) - 1] = {group, "Website.lnk", "Visit the game's website", g_game_website, g_path, ""};
    }
    tabadd(&links, 1);
    links[tabsize(&links) - 1] = {group, "Uninstall.lnk", "Uninstall game", g_path + "\\setup.exe", g_path, "uninstall"};
    return links;
}

func Install()
{
    if (g_installshortcut) {
        if (!AppAddLink(0, "", g_game_shortcut + ".lnk", g_game_title, g_path + "\\setup.exe", g_path, "")) {
            PageMessage("failed to create\ndesktop shortcut", "InstallDone();", 3);
            return;
        }
    }
    if (g_installgroup) {
        // The group counts as made only when every one of its links was.
        links = GroupLinks();
        made = 1;
        for (i = 0; i < tabsize(&links); i++) {
            if (!AppAddLink(1, links[i][0], links[i][1], links[i][2], links[i][3], links[i][4], links[i][5])) made = 0;
        }
        if (!made) {
            PageMessage("failed to create\nprogram group", "InstallDone();", 3);
            return;
        }
    }
    PageMessage("install successful!", "InstallDone();", 2);
}

func InstallDone()
{
    PageMain();
}

func PageUninstallPre(options)
{
    if (?options) g_uninstalloptions = options;
    else g_uninstalloptions = {1, 1, 0, 0};
    PageUninstall();
}

func PageUninstall()
{
    DlgClear();
    background_img();
    choice("delete shortcut", 100, SetterCmd("ConfigUninstallSet", UNINSTALL_SHORTCUT), "delete desktop shortcut",
           g_uninstalloptions[UNINSTALL_SHORTCUT]);
    choice("delete group", 122, SetterCmd("ConfigUninstallSet", UNINSTALL_GROUP), "delete program group from the START menu",
           g_uninstalloptions[UNINSTALL_GROUP]);
    choice("delete game files", 144, SetterCmd("ConfigUninstallSet", UNINSTALL_FILES), "delete game files from the hard disk",
           g_uninstalloptions[UNINSTALL_FILES]);
    choice("delete saved games", 166, SetterCmd("ConfigUninstallSet", UNINSTALL_SAVES), "delete saved games from the hard disk",
           g_uninstalloptions[UNINSTALL_SAVES]);
    button_main("proceed", 35, 205, 170, "Uninstall();", "uninstall the selected components");
    if (!g_uninstalloptions[UNINSTALL_SHORTCUT] && !g_uninstalloptions[UNINSTALL_GROUP] && !g_uninstalloptions[UNINSTALL_FILES] &&
        !g_uninstalloptions[UNINSTALL_SAVES])
        button_disable();
    button_main("back", 35, 232, 170, "PageMain();", "back to main page");
    DlgRepaint();
}

func ConfigUninstallSet(cmd)
{
    g_uninstalloptions[cmd] = !g_uninstalloptions[cmd];
    PageUninstall();
}

func Uninstall()
{
    if (g_uninstalloptions[UNINSTALL_SHORTCUT]) AppDel(1, g_game_shortcut + ".lnk", 0);
    if (g_uninstalloptions[UNINSTALL_GROUP]) {
        group = "Tumblekit\\" + g_game_title;
        names = {g_game_shortcut + ".lnk", "Setup.lnk", "Readme.lnk", "Website.lnk", "Uninstall.lnk"};
        for (i = 0; i < tabsize(&names); i++) AppDel(2, group + "\\" + names[i], 0);
        AppDel(2, group, 1);
    }
    if (g_uninstalloptions[UNINSTALL_FILES]) {
        // vorbo is the game's program where it is native (see the run button).
        names = {"vorbo.exe", "vorbo", "vorbo.pak", "vorbo.ini", g_game_readme, "vorbo.log", "setup.log"};
        for (i = 0; i < tabsize(&names); i++) AppDel(0, names[i], 0);
    }
    if (g_uninstalloptions[UNINSTALL_SAVES]) {
        for (i = 1; i <= 8; i++) AppDel(0, "save" + (str)i + ".gam", 0);
    }
    if (g_uninstalloptions[UNINSTALL_FILES]) PageMessage("uninstall completed!", "AppDelExe();DlgClose();", 2);
    else PageMessage("uninstall completed!", "PageMain();", 2);
}

// The game starts and the setup ends; a start that fails says so and the
// setup stays.
func RunGame()
{
    if (gs_launch(GAMEEXE)) DlgClose();
    else gs_messagebox("The game could not be started.", "Tumblekit Setup", MB_OK | MB_ICONERROR);
}

// External installers: the program starts them and ends.
func RunExternal(program)
{
    if (gs_launch(program)) DlgClose();
    else PageMessage("failed to launch\ngame uninstaller", "PageMain();", 3);
}

func RunInstaller()
{
    RunExternal(g_installer);
}

func RunUninstaller()
{
    RunExternal(g_uninstaller);
}

func DetectExternalInstallersCallback(name, folder)
{
    if (folder || strpos(name, ".exe") < 0) return;
    if (strempty(g_installer) && strpos(name, "install") == 0) g_installer = name;
    if (strempty(g_uninstaller) && strpos(name, "unins") == 0) g_uninstaller = name;
}

func DetectExternalInstallers()
{
    g_installer = "";
    g_uninstaller = "";
    gs_filefind("", "DetectExternalInstallersCallback", false);
    if (!strempty(g_installer) || !strempty(g_uninstaller)) g_install_mode = 1;
}

////////////////////////////////////////////////////////////////////////////
// About page
////////////////////////////////////////////////////////////////////////////

func PageAbout()
{
    DlgClear();
    background_img();
    button_main("Read me", 50, 100, 140, "gs_shell(g_game_readme);", "open game's info file");
    if (!FileExists(g_game_readme)) button_disable();
    if (!strempty(g_game_website)) button_main("Game website", 50, 122, 140, "gs_shell(g_game_website);", "visit " + g_game_website);
    else button_main("Tumblekit website", 50, 122, 140, "gs_shell(TK_WEBSITE);", "visit " + TK_WEBSITE);
    button_main("back", 50, 232, 140, "PageMain();", "back to main page");
    textbox(g_game_about, 20, 150, 200, 60, g_resfnt3);
    ItemSet(IITXTALIGN, IIALIGN_CENTERX);
    DlgRepaint();
}

////////////////////////////////////////////////////////////////////////////
// Start
////////////////////////////////////////////////////////////////////////////

func main(param)
{
    g_param = param;
    g_path = gs_directoryget() + "\\";

    g_readonly = !FolderWritable();

    LoadResources();
    g_cfgdefaults = {
        {"VIDEO", "api", 0, "windowed", 1, "width", 640, "height", 480, "scale", 2, "bpp", 32, "refresh", 0},
        {"AUDIO", "enabled", 1, "volfx", 100, "volmusic", 100},
        {"INPUT", "enabled", 1, "keyboard", 1, "joystick", 1, "joystick_dx", 500, "joystick_dy", 500, "rumble", 1,
         "key1_left", 203, "key1_right", 205, "key1_up", 200, "key1_down", 208, "key1_jump", 57, "key1_action", 28, "key1_menu", 1,
         "key2_left", 44, "key2_right", 45, "key2_up", 37, "key2_down", 50, "key2_jump", 57, "key2_action", 28, "key2_menu", 16},
        {"LOCALIZATION", "language", 0},
        {"ADVANCED", "cool", 1, "log", 0}
    };
    CfgWriteDefaults();
    ReadGameInfo();

    DlgOpen("Tumblekit Setup", WS_POPUP | WS_CLIPCHILDREN, -1, -1, WNDW, WNDH);
    DlgSetRgn(g_resbak, KEYCOLOR);
    DlgVisible(1);

    DetectExternalInstallers();
    if (!g_install_mode && g_param == "uninstall") PageUninstallPre({1, 1, 0, 0});
    else PageMain();
}
