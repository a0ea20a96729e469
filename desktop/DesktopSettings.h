#pragma once

#include <string>
#include <vector>

namespace desktop {

/// Where the app's back-end services live ("" = not given). The service hosts are host names
/// with an optional port ("api.example.org", "127.0.0.1:8443"): the app puts the scheme in front
/// (https, plain http for the game initialisation server) and its paths behind. The two file
/// servers are base addresses ending in "/" ("http://host:port/").
struct ServiceHosts {
    std::string account;
    std::string content;
    std::string log;
    std::string gameInit;
    std::string packageFiles;
    std::string fallbackPackageFiles;
};

/// Everything the desktop program lets its user choose: a settings file (`--config`) and
/// command-line flags over it. Every setting has the same name in both: the flag `--name value`
/// (or `--name=value`) and the file line `name = value` (or the JSON member "name").
struct DesktopSettings {
    DesktopSettings();

    ServiceHosts hosts;
    /// PEM file of CA certificates trusted besides the system's ("" for none).
    std::string caFile;
    /// Start the dev back end in-process for the hosts not given (and trust its CA).
    bool devServer = true;
    /// A JSON file of scripted answers the dev back end starts with (its control route's form:
    /// stalls, cuts, statuses...); "" for none.
    std::string devServerScripts;

    // Device identity and client, as the host app would hand them over or answer them.
    /// "" makes one up at first start and keeps it in the writable directory.
    std::string deviceId;
    /// "" answers from uname (system name and machine).
    std::string deviceName;
    /// "" answers from uname (kernel release).
    std::string systemVersion;
    std::string carrier;
    std::string clientCode;
    std::string appVersion = "1.0.0";

    /// "" means $XDG_DATA_HOME/kids-learning/ or ~/.local/share/kids-learning/.
    std::string writableDir;
    /// The resource tree; by default the demo content built with the program.
    std::string resourceDir;

    /// Date switches of the app (yyyymmdd); the app's own values unless given.
    std::string suspend4MonthTime;
    std::string videoToPemaruTime;
    std::string closeAppTime;
    /// Keep the app's date switches in the demo too. Without it the demo (the dev back end
    /// serving the app, the close date not given) moves the close date after today, so that the
    /// home screen can be played today.
    bool realDates = false;
    /// Gift ids the dev back end queues for the demo account at start, comma-separated ("" none).
    std::string devGifts = "1,3";

    int frameWidth = 960;
    int frameHeight = 640;

    /// No window: frames on a manual clock at 60 per second as fast as possible, or paced by
    /// the wall clock with `realtime`.
    bool headless = false;
    bool realtime = false;
    /// A script file, or the steps themselves separated by ';'.
    std::string script;
    /// Folder of the script's screenshots.
    std::string screenshotDir = ".";
    /// Stop after this many frames; 0 runs until the window closes or the script ends.
    long frames = 0;
    /// A month folder name ("September" ... "August"): at launch, open that month's stage map
    /// with the local record instead of waiting on the first screen ("" for the usual road).
    std::string openMonth;
    /// With `openMonth` or the planet start: the user record has every tutorial step done (scripted runs
    /// that play stages without the map tutorial first).
    bool tutorialsDone = false;
    std::string starsBefore;
    /// A file that gets, when the run ends, the full path of every file it read ("" for none).
    std::string recordFiles;
    /// The first screen: "" or "logo" (the app's own start), "planets" (the planet screen, signed
    /// in as the dev back end's demo user).
    std::string start;
    /// Three distinct digits every parental gate shows (scripted runs); "" draws them.
    std::string gateCode;
    /// "HH:MM": a headless run on the manual clock starts today at that local time (scripted
    /// runs that must not cross midnight); "" starts at the wall clock's time.
    std::string clockStart;
    /// The manual clock's day (yyyymmdd, "" for today), for runs whose draws must not change
    /// with the day they run on.
    std::string clockDate;
    /// What the log prints: "quiet" (the run's failures only), "info" (what a person reading it
    /// needs) or "debug" (also whole records and lines repeated every second or frame).
    std::string logLevel = "info";
    /// Program that opens web addresses on the desktop.
    std::string urlOpener = "xdg-open";

    /// The settings file read, if any.
    std::string configPath;
};

/// What the command line asked for.
enum class CommandLine { Run, Help, Error };

/// Reads `--config` first (when given), then applies every flag over it. On `Error` the reason
/// is in `error` (one line, naming the file line or flag at fault).
CommandLine parseCommandLine(const std::vector<std::string>& args, DesktopSettings& settings,
                             std::string& error);

/// Applies a settings file's text: JSON when it starts with '{', else "key = value" lines
/// ('#' starts a comment line, blank lines are skipped, values may be quoted). `name` is used
/// in messages. False and the reason in `error` on a bad line, unknown key or bad value.
bool applySettingsText(const std::string& text, const std::string& name, DesktopSettings& settings,
                       std::string& error);

/// Sets one setting by name from its text form. False and the reason on an unknown name or a
/// bad value.
bool applySetting(const std::string& key, const std::string& value, DesktopSettings& settings,
                  std::string& error);

/// The flags and the settings-file keys, for --help.
std::string usageText();

/// The one line a bad setting prints: the reason and where to read more.
std::string badSettingLine(const std::string& reason);

/// The default writable directory: "$XDG_DATA_HOME/kids-learning/", or
/// "$HOME/.local/share/kids-learning/" when XDG_DATA_HOME is unset or not absolute.
std::string defaultWritableDir();

/// The resource tree built with the program.
std::string defaultResourceDir();

}  // namespace desktop
