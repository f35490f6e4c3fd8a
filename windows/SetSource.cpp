/*
 * Turns an argument into a set, or into one French sentence saying why there is none. The text
 * comes from a link's fragment or the start of a file; both then go through game::ReadSet, whose
 * first fault is the one reported.
 */
#include "SetSource.h"

#include "ShareLink.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace sets {

namespace {

struct FileText {
    std::optional<std::string> Text;
    int Error = 0; // errno when the file could not be read
};

// The file's first `limit` bytes at most.
FileText ReadFileStart(const std::string& path, std::size_t limit) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        return {std::nullopt, errno};
    std::string text(limit, '\0');
    const std::size_t read = std::fread(text.data(), 1, limit, file.get());
    if (std::ferror(file.get()))
        return {std::nullopt, errno};
    // Cuts off the zero bytes left unread; an empty file gives an empty text, not an error.
    text.resize(read);
    return {std::move(text), 0};
}

std::string Quoted(const std::string& s) {
    return "« " + s + " »";
}

} // namespace

SetLoading LoadSet(const std::string& argument) {
    // One byte over the maximum, so that a file too long differs from one that just fits.
    // SetTextOfLink is given the bare maximum because it adds that byte itself.
    const std::size_t limit = game::MaxSetBytes + 1;
    std::string text;
    if (IsLink(argument)) {
        auto inLink = SetTextOfLink(argument, game::MaxSetBytes);
        if (!inLink)
            return {std::nullopt, "Lien illisible : la série ne peut pas être lue."};
        text = std::move(*inLink);
    } else {
        auto inFile = ReadFileStart(argument, limit);
        if (!inFile.Text)
            return {std::nullopt,
                    "Le fichier " + Quoted(argument) +
                        (inFile.Error == ENOENT ? " est introuvable." : " ne peut pas être lu.")};
        text = std::move(*inFile.Text);
    }
    auto reading = game::ReadSet(text);
    if (!reading.Set)
        return {std::nullopt, reading.Faults.front().Message};
    return {std::move(reading.Set), {}};
}

} // namespace sets
