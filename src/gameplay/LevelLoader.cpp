/*
 * Turns a folder of numbered level files into level records. Both entry points look a file up by
 * its number and pass it to Read, which loads the template, has its LevelBuilder check the layout
 * and returns a record only when no fault was found. Faults are appended to the caller's list
 * instead of being thrown, so one pass can report the faults of many files.
 */
#include "gameplay/LevelLoader.h"

#include <algorithm>

#include <fmt/format.h>

#include "gameplay/LevelBuilder.h"
#include "platform/data/DataError.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"

std::string LevelLoader::FileName(int number) {
    // Pads to two digits: 7 gives Level07, 30 gives Level30.
    return fmt::format("Level{:02}", number);
}

namespace {

// The record of the level in the file named `file` (which exists), or none after adding its faults.
std::optional<LevelController::LevelDatas> Read(const std::string& folder, const std::string& file,
                                                std::vector<std::string>& errors) {
    Template* layout = nullptr;
    try {
        layout = TemplateLoader::Load(file);
    } catch (const DataError& e) {
        errors.push_back(e.what());
        return std::nullopt;
    }
    const auto* builder = layout->root().GetComponent<LevelBuilder>();
    if (!builder) {
        errors.push_back(
            DataError(TemplateLoader::ShownFile(folder, file), "", "a level file clones \"LevelLayout\"")
                .what());
        return std::nullopt;
    }
    // The check runs on the template itself, so no road or pickup is built for it.
    const std::vector<std::string> problems = builder->Problems();
    if (!problems.empty()) {
        errors.insert(errors.end(), problems.begin(), problems.end());
        return std::nullopt;
    }
    LevelController::LevelDatas record;
    record.LevelInspectorName = layout->root().name;
    record.LevelName = builder->levelName;
    // The root's position in the file becomes the start point that LevelController gives the
    // clone.
    record.LevelStartPoint = layout->root().transform()->localPosition();
    record.LevelPrefab = layout;
    return record;
}

}  // namespace

std::optional<LevelController::LevelDatas> LevelLoader::LoadOne(const std::string& folder, int number,
                                                                std::vector<std::string>& errors) {
    const std::vector<std::string> files = TemplateLoader::NamesIn(folder);
    // A missing file adds no error here; LoadAll reports it when the whole folder is read.
    if (std::find(files.begin(), files.end(), FileName(number)) == files.end()) return std::nullopt;
    return Read(folder, FileName(number), errors);
}

std::vector<LevelController::LevelDatas> LevelLoader::LoadAll(const std::string& folder, int needed,
                                                              std::vector<std::string>& errors) {
    std::vector<std::string> files = TemplateLoader::NamesIn(folder);
    std::vector<LevelController::LevelDatas> records;
    int number = 1;
    for (;; ++number) {
        const auto file = std::find(files.begin(), files.end(), FileName(number));
        if (file == files.end()) break;
        // Taking each numbered file out of the list leaves only the strays for the last loop.
        files.erase(file);
        // A faulty level leaves no blank, so later records move down: without level 3, level 4
        // sits at index 2.
        if (auto record = Read(folder, FileName(number), errors)) records.push_back(std::move(*record));
    }
    // Here `number` is the first one without a file: with 30 needed, files 1 to 29 stop at 30 and
    // fail, while 1 to 30 stop at 31 and pass.
    if (number <= needed) {
        errors.push_back(DataError(TemplateLoader::ShownFile(folder, FileName(number)), "",
                                   fmt::format("missing: the game has {} designed levels at least", needed))
                             .what());
    }
    // What is left is not a level: a gap in the numbers, or a file of another name.
    for (const std::string& stray : files) {
        errors.push_back(DataError(TemplateLoader::ShownFile(folder, stray), "",
                                   "not a level: level files are named " + FileName(1) + ", " + FileName(2) +
                                       "... without gaps")
                             .what());
    }
    return records;
}
