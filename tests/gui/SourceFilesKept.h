#pragma once
// The window tests open the program's own files in place (its templates, libraries and the test
// projects), with the program's start folder at the source folder, and a box nobody
// scripted takes its default answer. A save or a new file there would change the sources: after
// every test this listener compares those folders with what they held before, fails the test that
// changed them, naming the files, and puts back those it wrote or removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace maintest {

class SourceFilesKept : public ::testing::EmptyTestEventListener {
public:
    explicit SourceFilesKept(const std::filesystem::path &root) : root_(root), files_(Scan()) {
        for (auto &[file, entry] : files_)
            entry.bytes = Bytes(file);
    }

    void OnTestEnd(const ::testing::TestInfo &) override {
        const std::map<std::filesystem::path, Entry> now = Scan();
        if (SameStamps(now))
            return;
        std::string changed;
        for (const auto &[file, before] : files_) {
            const auto it = now.find(file);
            if (it != now.end() && it->second.size == before.size && Bytes(file) == before.bytes)
                continue;
            changed += "\n  " + file.string() + (it == now.end() ? " (removed)" : " (written)");
            std::ofstream(file, std::ios::binary | std::ios::trunc) << before.bytes;
        }
        // A file that was not there is named, not removed: it may be one being written beside the
        // run by hand.
        std::string added;
        for (const auto &[file, entry] : now)
            if (!files_.count(file))
                added += "\n  " + file.string();
        files_ = Rescan(std::move(files_));
        if (!changed.empty())
            ADD_FAILURE() << "the test changed the sources, put back now:" << changed;
        if (!added.empty())
            ADD_FAILURE() << "the test added files to the sources, left there:" << added;
    }

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        std::string bytes;
    };
    std::filesystem::path root_;
    std::map<std::filesystem::path, Entry> files_;

    // In one read: byte by byte, the files of the sources took most of a test process's start.
    static std::string Bytes(const std::filesystem::path &file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in)
            return {};
        std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }

    // The files of the folders the tests open in place, and those beside the folders, with their
    // stamps.
    std::map<std::filesystem::path, Entry> Scan() const {
        namespace fs = std::filesystem;
        std::map<fs::path, Entry> found;
        std::error_code ec;
        auto add = [&](const fs::directory_entry &e) {
            if (!e.is_regular_file(ec))
                return;
            Entry entry;
            entry.size = e.file_size(ec);
            entry.time = e.last_write_time(ec);
            found.emplace(e.path(), std::move(entry));
        };
        for (const fs::directory_entry &e : fs::directory_iterator(root_, ec))
            add(e);
        // Help/ is left out: the build writes its manuals there, also while the tests run.
        for (const char *folder : {"Templates", "Lib", "tests/data"})
            for (const fs::directory_entry &e :
                 fs::recursive_directory_iterator(root_ / folder, ec))
                add(e);
        return found;
    }

    // The stamps taken again after the files were put back, with the contents kept.
    // An added file joins them, so that it is named once.
    std::map<std::filesystem::path, Entry> Rescan(std::map<std::filesystem::path, Entry> kept) {
        for (auto &[file, entry] : Scan())
            if (auto it = kept.find(file); it != kept.end()) {
                it->second.time = entry.time;
                it->second.size = entry.size;
            } else {
                entry.bytes = Bytes(file);
                kept.emplace(file, std::move(entry));
            }
        return kept;
    }

    bool SameStamps(const std::map<std::filesystem::path, Entry> &now) const {
        if (now.size() != files_.size())
            return false;
        for (auto a = now.begin(), b = files_.begin(); a != now.end(); ++a, ++b)
            if (a->first != b->first || a->second.size != b->second.size ||
                a->second.time != b->second.time)
                return false;
        return true;
    }
};

} // namespace maintest
