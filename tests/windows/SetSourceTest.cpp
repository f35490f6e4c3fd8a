/*
 * Checks how a plant set is read from a share link or a file. Deflate, Base64Url and Link build
 * links the way the page does, and the ShareLink tests pass them, whole or altered, to
 * SetTextOfLink, which gives the set's text or nothing. The SetSource tests go one layer up:
 * LoadSet takes a file path or a link and gives either a parsed set or a French sentence in Fault.
 * TempFile supplies the files, and game::MaxSetBytes is the size limit that both routes share.
 */
#include "SetSource.h"
#include "PlantSet.h"
#include "ShareLink.h"
#include "TeacherSet.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace sets;

namespace {

const std::string Plant = PlantSet;

// Raw DEFLATE, as the page's CompressionStream("deflate-raw") writes it.
std::string Deflate(const std::string& text) {
    z_stream stream{};
    // The negative window bits make zlib write a bare DEFLATE stream, without its two-byte header
    // or its closing checksum.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // With deflateBound's worst-case size for the output, one Z_FINISH call can end the stream, so
    // Z_STREAM_END is the result expected below.
    std::string out(deflateBound(&stream, text.size()), '\0');
    std::string in = text;
    stream.next_in = reinterpret_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes base64url without '=' padding. Bits gather in an accumulator and leave six at a time,
// highest first. The single byte 0xFF gives '_' (63) and leaves two bits; these are shifted up by
// four to make 48, 'w', so the result is "_w".
std::string Base64Url(const std::string& bytes) {
    constexpr const char* Digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned bits = 0;
    int held = 0;
    for (const char c : bytes) {
        // The cast keeps bytes above 0x7F from being sign-extended over the bits already held. Old
        // bits that overflow at the top do no harm, since only the lowest "held" bits are still to
        // be written.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += Digits[(bits >> held) & 63];
        }
    }
    if (held > 0)
        out += Digits[(bits << (6 - held)) & 63];
    return out;
}

std::string Link(const std::string& text, const std::string& address = "https://ecole.fr/") {
    return address + "#serie=" + Base64Url(Deflate(text));
}

// A file in the test's own temporary folder, removed with it.
class TempFile {
public:
    // The process id keeps parallel test runs apart, and the counter keeps apart the files of one
    // run.
    explicit TempFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("tambrelune-set-" + std::to_string(getpid()) + "-" + std::to_string(count_++))) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // test opens the path.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    // A copy would remove the file in its destructor while the other object still named it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Path() const { return path_.string(); }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};

} // namespace

// Only the fragment counts, whatever address served the page.
TEST(ShareLink, ReadsTheSetFromAnyAddress) {
    // The empty address leaves a bare "#serie=..." fragment, and the one with a query shows that
    // parameters before the '#' change nothing.
    for (const std::string address : {"https://ecole.fr/", "http://127.0.0.1:8642/index.html",
                                      "https://ecole.fr/jeux/tambrelune/?classe=CM1&x=",
                                      "file:///home/prof/site/index.html", ""}) {
        const auto text = SetTextOfLink(Link(Plant, address), game::MaxSetBytes);
        ASSERT_TRUE(text) << address;
        EXPECT_EQ(*text, Plant) << address;
    }
}

TEST(ShareLink, RefusesWhatIsNotAWholeSetFragment) {
    const std::string digits = Base64Url(Deflate(Plant));
    const std::string deflated = Deflate(Plant);
    std::string zlibWrapped(compressBound(Plant.size()), '\0');
    // Goes in as the room available and comes back from compress2 as the length written, to which
    // the buffer is then cut.
    uLongf size = zlibWrapped.size();
    compress2(reinterpret_cast<Bytef*>(zlibWrapped.data()), &size,
              reinterpret_cast<const Bytef*>(Plant.data()), Plant.size(), 9);
    zlibWrapped.resize(size);
    std::string padded = digits;
    while (padded.size() % 4 != 0)
        padded += '=';
    // If the digit count were a multiple of four, no '=' would be added and the padding case would
    // be a good link.
    ASSERT_NE(padded, digits) << "the plant set's digits need padding for this case";
    std::string plus = digits;
    plus[plus.find_first_of("-_")] = '+';

    // The first four cases misplace or misspell the key. The last four are well-formed base64url
    // over the wrong bytes, so only the decompression can refuse them.
    const struct {
        const char* what;
        std::string link;
    } cases[] = {
        {"no fragment", "https://ecole.fr/?serie=" + digits},
        {"another key", "https://ecole.fr/#series=" + digits},
        {"the key in capitals", "https://ecole.fr/#Serie=" + digits},
        {"the key later in the fragment", "https://ecole.fr/#a=1&serie=" + digits},
        {"nothing after the key", "https://ecole.fr/#serie="},
        {"padding", "https://ecole.fr/#serie=" + padded},
        {"base64's '+' for base64url's '-'", "https://ecole.fr/#serie=" + plus},
        {"a character outside base64url", "https://ecole.fr/#serie=" + digits + "!"},
        {"a space inside",
         "https://ecole.fr/#serie=" + digits.substr(0, 8) + " " + digits.substr(8)},
        {"a lone last digit", "https://ecole.fr/#serie=" + digits + "A"},
        {"DEFLATE cut short",
         "https://ecole.fr/#serie=" + Base64Url(deflated.substr(0, deflated.size() - 3))},
        {"bytes after the stream", "https://ecole.fr/#serie=" + Base64Url(deflated + "xyz")},
        {"zlib's wrapper around it", "https://ecole.fr/#serie=" + Base64Url(zlibWrapped)},
        {"not compressed at all", "https://ecole.fr/#serie=" + Base64Url(Plant)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(SetTextOfLink(c.link, game::MaxSetBytes)) << c.what;
}

// A set exactly as long as the limit comes whole; one byte more comes as the
// limit and one byte, which the parser refuses as too long.
TEST(ShareLink, TextUpToTheLimitComesWholeAndBeyondItStopsOnePast) {
    const std::size_t limit = game::MaxSetBytes;
    for (const std::size_t length : {limit - 1, limit, limit + 1, limit + 2, 10 * limit}) {
        const std::string text(length, '#');
        const auto got = SetTextOfLink(Link(text), limit);
        ASSERT_TRUE(got) << length;
        EXPECT_EQ(got->size(), std::min(length, limit + 1)) << length;
        // substr stops at the end of a shorter text, so this one expression covers both sides of
        // the limit: a text of limit + 2 bytes is expected back as its first limit + 1.
        EXPECT_EQ(*got, text.substr(0, limit + 1)) << length;
    }
}

// A megabyte of spaces deflates to about a kilobyte. The decoder stops one
// byte past the limit: the end of the stream, damaged here, is never reached
// (a decoder that inflated it all would find the damage and say so).
TEST(ShareLink, CompressedBombStopsOnePastTheLimit) {
    std::string bomb = Deflate(std::string(1 << 20, ' '));
    ASSERT_LT(bomb.size(), 2000u);
    const auto whole = SetTextOfLink("https://ecole.fr/#serie=" + Base64Url(bomb), 4096);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 4097u);
    // Only the second half is overwritten: the first must still inflate to at least 4097 spaces
    // for the two results to match.
    for (std::size_t i = bomb.size() / 2; i < bomb.size(); ++i)
        bomb[i] = static_cast<char>(0xFF);
    const auto damaged = SetTextOfLink("https://ecole.fr/#serie=" + Base64Url(bomb), 4096);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(*damaged, *whole);
}

TEST(ShareLink, AnAddressWithASchemeOrABareFragmentIsALink) {
    for (const char* link : {"https://ecole.fr/#serie=abc", "http://x", "file:///home/prof/a.html",
                             "git+ssh://a", "#serie=abc"})
        EXPECT_TRUE(IsLink(link)) << link;
    for (const char* file : {"plante.tambrelune", "/home/prof/plante.tambrelune",
                             "./plante.tambrelune", "séries/plante.tambrelune",
                             "classe#2/plante.tambrelune", "./a://b", "1http://x", "://x", ""})
        EXPECT_FALSE(IsLink(file)) << file;
}

TEST(SetSource, ReadsASetFromAFileOrALink) {
    const TempFile file(Plant);
    for (const std::string& argument : {file.Path(), Link(Plant)}) {
        const SetLoading loading = LoadSet(argument);
        ASSERT_TRUE(loading.Set) << argument << ": " << loading.Fault;
        EXPECT_EQ(loading.Set->Title, "Les parties d'une plante");
        EXPECT_EQ(loading.Set->Names[0], "Racine");
        EXPECT_EQ(loading.Fault, "");
    }
}

// Each way a set can fail to load gives one French sentence and no set.
TEST(SetSource, WhatCannotBeLoadedIsSaidInOneSentence) {
    std::string faulty = Plant;
    // Takes the name away from before the '=' and leaves the rest of the line, so the parser meets
    // a target with no name.
    faulty.replace(faulty.find("Tige ="), 6, "= ");
    const TempFile faultyFile(faulty);
    const TempFile emptyFile("");
    // A folder exists but has no text to read, which calls for a different sentence from that of a
    // missing file.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string tooLong = "La série dépasse " + std::to_string(game::MaxSetBytes / 1024) +
                                " Ko : elle ne peut pas être lue.";
    const struct {
        std::string argument;
        std::string fault;
    } cases[] = {
        {faultyFile.Path(), "Ligne 3 : il manque le nom de la cible 2."},
        {Link(faulty, "file:///tmp/index.html"), "Ligne 3 : il manque le nom de la cible 2."},
        {emptyFile.Path(), "La série a 0 cible au lieu de six."},
        {"/nulle/part/plante.tambrelune",
         "Le fichier « /nulle/part/plante.tambrelune » est introuvable."},
        {folder, "Le fichier « " + folder + " » ne peut pas être lu."},
        {"https://ecole.fr/#serie=pas-une-serie!",
         "Lien illisible : la série ne peut pas être lue."},
        {"https://ecole.fr/", "Lien illisible : la série ne peut pas être lue."},
        {Link(std::string(1 << 20, ' ')), tooLong},
        // A file that never ends: only its first bytes are read.
        {"/dev/zero", tooLong},
    };
    // The argument is printed with each failure, and EXPECT rather than ASSERT lets the remaining
    // cases run.
    for (const auto& c : cases) {
        const SetLoading loading = LoadSet(c.argument);
        EXPECT_FALSE(loading.Set) << c.argument;
        EXPECT_EQ(loading.Fault, c.fault) << c.argument;
    }
}
