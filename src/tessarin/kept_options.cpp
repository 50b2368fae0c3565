// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin/kept_options.h"

#include "tessarin/command_line.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <string_view>

namespace tessarin {

namespace {

constexpr std::string_view kGroup = "options";
constexpr std::string_view kKnownStations = "known-stations";
constexpr std::array<std::string_view, 9> kKeptOptions{"rig-model",    "rig-file", "rig-speed",
                                                       "rot-model",    "rot-file", "rot-speed",
                                                       kKnownStations, "cw",       "cw-speed"};

// The kept options as command-line words, "--rig-model=3073"; a problem for a key that is none
// of them, which a typing error in the file would otherwise make vanish without a word.
std::vector<std::string> keptWords(const QVariantMap& kept, std::optional<std::string>& problem) {
    std::vector<std::string> words{"tessarin"};
    const QString prefix = QString::fromLatin1(kGroup.data(), kGroup.size()) + '/';
    for (auto value = kept.begin(); value != kept.end(); ++value) {
        if (!value.key().startsWith(prefix))
            continue;
        const std::string name = value.key().mid(prefix.size()).toStdString();
        if (std::find(kKeptOptions.begin(), kKeptOptions.end(), name) == kKeptOptions.end()) {
            if (!problem)
                problem = "'" + name +
                          "' is not an option kept here (rig-model, rig-file, rig-speed, "
                          "rot-model, rot-file, rot-speed, known-stations, cw or cw-speed)";
            continue;
        }
        // A list of files is kept as the settings file keeps a list: "a.edi, b.txt".
        const QStringList values = name == kKnownStations ? value.value().toStringList()
                                                          : QStringList{value.value().toString()};
        for (const QString& each : values)
            words.push_back("--" + name + "=" + each.toStdString());
    }
    return words;
}

std::vector<const char*> argumentsOf(const std::vector<std::string>& words) {
    std::vector<const char*> arguments;
    for (const std::string& word : words)
        arguments.push_back(word.c_str());
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

StartReading ReadStartOptions(const UserSettings& kept, const std::string& file, int argc,
                              const char* const* argv) {
    StartReading reading;
    StartOptions& options = reading.options;
    options.radio = RadioFromCommandLine(argc, argv);
    options.rotator = RotatorFromCommandLine(argc, argv);
    options.knownStationFiles = KnownStationFilesFromCommandLine(argc, argv);
    options.keyer = KeyerFromCommandLine(argc, argv);

    std::optional<std::string> problem;
    if (!kept.problem.empty()) {
        reading.problem = "tessarin: " + kept.problem + "\n";
        return reading;
    }
    const std::vector<std::string> words = keptWords(kept.values, problem);
    // A device the command line names wins whole: a kept speed never joins another radio.
    std::vector<std::string> judged{"tessarin"};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const bool radio = words[i].starts_with("--rig-");
        const bool rotator = words[i].starts_with("--rot-");
        const bool keyer = words[i].starts_with("--cw=") || words[i].starts_with("--cw-speed=");
        if ((radio && options.radio) || (rotator && options.rotator) || (keyer && options.keyer))
            continue;
        judged.push_back(words[i]);
    }
    // A kept radio keyer keys the radio the command line names, when it names one.
    if (options.radio && !options.keyer)
        judged.push_back("--rig-model=" + std::to_string(options.radio->model));
    const std::vector<const char*> taken = argumentsOf(judged);
    const int takenCount = static_cast<int>(judged.size());
    if (!problem)
        problem = CommandLineProblem(takenCount, taken.data());
    if (problem) {
        reading.problem =
            "tessarin: " + file + ", [" + std::string(kGroup) + "]: " + *problem + "\n";
        return reading;
    }
    if (!options.radio)
        options.radio = RadioFromCommandLine(takenCount, taken.data());
    if (!options.rotator)
        options.rotator = RotatorFromCommandLine(takenCount, taken.data());
    if (!options.keyer)
        options.keyer = KeyerFromCommandLine(takenCount, taken.data());
    std::vector<std::filesystem::path> files =
        KnownStationFilesFromCommandLine(takenCount, taken.data());
    files.insert(files.end(), options.knownStationFiles.begin(), options.knownStationFiles.end());
    options.knownStationFiles = std::move(files);
    return reading;
}

} // namespace tessarin
