// Start: the login client against a bare Qt Widgets window, each started as a fresh process, in
// alternating runs. Time from creating the process to its window's first complete frame (for the
// client: filled from a saved settings file; see support/FirstPaint.h), and peak resident memory.
// A third program, the bare window with libcurl linked and initialised, shows what the HTTP
// library would cost if it were loaded with the window.
//   bench-start [runs]
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "login/AuthModes.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "support/BenchFiles.h"
#include "support/ChildProcess.h"
#include "support/Figures.h"
#include "support/Marks.h"

namespace {

constexpr std::chrono::seconds kStartLimit{30};

// The settings a user leaves behind after a login by user name and password.
void writeSavedSettings(const std::string& path) {
    using namespace settingskeys;
    const nlohmann::json settings = {
        {kServerIPMode, "1"},
        {kServerIp, "192.0.2.10:8080"},
        {kAuthMode, authmode::kUserPassword},
        {kUserName, "demo"},
        {kPassWord, *AES256::aes256_encrypt("demo", kPasswordKey)},
        {kMac, "02:FC:00:00:00:01"},
        {kSelectPrinterName, kCardSwipeEntry},
        {kSelectedPrinter, kCardSwipeId},
    };
    const std::string failure = SettingsStore(path).save(LoginSettings::of(settings));
    if (!failure.empty()) {
        std::fprintf(stderr, "cannot write the settings file: %s\n", failure.c_str());
        std::exit(1);
    }
}

// The marks a window program writes on its way up, in order; "shown" ends the start.
constexpr const char* kPhases[] = {"main", "application", "window", "shown"};

// One program's starts: for each phase the milliseconds from creating the process, and the peak
// resident memory in MiB.
struct Starts {
    std::vector<std::string> arguments;
    std::map<std::string, std::vector<double>> phases;
    std::vector<double> peakMiB;

    void runOnce() {
        bench::ChildProcess child(arguments);
        const auto shown = child.waitForMark("shown", kStartLimit);
        const auto end = child.wait();
        if (!shown || end.status != 0) {
            std::fprintf(stderr, "%s did not show its window\n", arguments[0].c_str());
            std::exit(1);
        }
        for (const char* phase : kPhases) {
            if (const auto mark = bench::findMark(end.output, phase)) {
                phases[phase].push_back(bench::msBetween(child.startedNs(), *mark));
            }
        }
        peakMiB.push_back(static_cast<double>(end.peakResidentKiB) / 1024.0);
    }
    double time() const { return bench::median(phases.at("shown")); }
    double memory() const { return bench::median(peakMiB); }
    std::string phaseText() const {
        std::string text;
        for (const char* phase : kPhases) {
            text += std::string(text.empty() ? "" : ", ") + phase + " " +
                    bench::fixed(bench::median(phases.at(phase)), 1);
        }
        return text;
    }
};

bench::Row compare(const std::string& what, double figure, double base, const char* unit,
                   bool withGoal) {
    bench::Row row{what,
                   bench::fixed(figure, 1) + unit,
                   bench::fixed(base, 1) + unit,
                   bench::fixed(figure / base, 2),
                   "",
                   std::nullopt};
    if (withGoal) {
        row.goal = "≤ 1.10×";
        row.met = figure <= 1.10 * base;
    }
    return row;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string platform = getenv("QT_QPA_PLATFORM");

    const bench::ScratchFolder scratch;
    const std::string settingsFile = scratch.file("VirtualFile");
    writeSavedSettings(settingsFile);
    const std::string folder = bench::programFolder();
    Starts product{{folder + "/product-window", settingsFile}, {}, {}};
    Starts bare{{folder + "/bare-window"}, {}, {}};
    Starts bareWithCurl{{folder + "/bare-window-libcurl"}, {}, {}};

    // One start of each first, so that all find their libraries in the page cache.
    for (Starts* starts : {&product, &bare, &bareWithCurl}) {
        starts->runOnce();
        *starts = Starts{starts->arguments, {}, {}};
    }
    for (int run = 0; run < runs; ++run) {
        for (Starts* starts : {&product, &bare, &bareWithCurl}) {
            starts->runOnce();
        }
    }

    const std::string of =
        " (median of " + std::to_string(runs) + ", Qt platform " + platform + ")";
    bench::printRow(compare("Start until the first complete frame, settings loaded" + of,
                            product.time(), bare.time(), " ms", true));
    bench::printRow(compare("Peak resident memory at start" + of, product.memory(), bare.memory(),
                            " MiB", true));
    bench::printRow(compare("↳ bare window with libcurl linked and initialised, start" + of,
                            bareWithCurl.time(), bare.time(), " ms", false));
    bench::printRow(compare("↳ bare window with libcurl linked and initialised, memory" + of,
                            bareWithCurl.memory(), bare.memory(), " MiB", false));
    std::printf(
        "> Start phases on %s, ms from creating the process (median): client %s; bare "
        "window %s; bare window with libcurl %s.\n",
        platform.c_str(), product.phaseText().c_str(), bare.phaseText().c_str(),
        bareWithCurl.phaseText().c_str());
}
