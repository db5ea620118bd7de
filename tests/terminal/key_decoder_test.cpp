/*
 * Feeds terminal input bytes to KeyDecoder and compares the keys it appends to a deque with the
 * expected ones. The rows of decodeCases run twice, as a single feed and byte by byte, while the
 * FlushCase rows stop inside a sequence to check what flush makes of it. Calling flush stands for
 * the timeout that settles unfinished input, so tests about completeness look at pending instead.
 * The last tests decode through the C library's locale, which the whole process shares and which
 * the fixture therefore puts back.
 */
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "console/key.hpp"

namespace wordlark {
namespace {

using Keys = std::vector<Key>;

// A key with one ASCII character.
Key key(std::string_view character) { return characterKey(character.at(0)); }

// The flush at the end settles what feed leaves pending. Without it a lone Esc would give no key
// here, since feed alone cannot tell it from the start of a sequence.
Keys decodeWhole(std::string_view bytes, InputEncoding encoding = InputEncoding::utf8) {
    KeyDecoder decoder(encoding);
    std::deque<Key> keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    return {keys.begin(), keys.end()};
}

// Makes the decoder carry a sequence across calls: "\x1b[A" arrives as three feeds and must still
// give one keyUp. The flush comes only after the last byte, because one between bytes would turn
// the first into keyEsc.
Keys decodeByteByByte(std::string_view bytes) {
    KeyDecoder decoder(InputEncoding::utf8);
    std::deque<Key> keys;
    for (const char byte : bytes) {
        // The explicit length of 1 lets a NUL byte through as input. The view points at the loop
        // variable and is valid for this call only.
        decoder.feed(std::string_view(&byte, 1), keys);
    }
    decoder.flush(keys);
    return {keys.begin(), keys.end()};
}

// Key texts printed readably in failure messages.
std::string shown(const Keys& keys) {
    std::string text;
    for (const auto& key : keys) {
        // Both numbers print in decimal, so scan code 0x3B reads as 59 in a failure message.
        // Control characters and keys without a character stay visible this way.
        text += '[' + std::to_string(key.character) + ' ' + std::to_string(key.scanCode) + ']';
    }
    return text;
}

// One input with the complete list of keys it must give, in order. A missing, extra or swapped key
// fails the comparison.
struct DecodeCase {
    const char* what;
    // A std::string, so that it can hold a NUL. That row builds it by count, since converting the
    // literal "\0" would stop at the NUL and give an empty input.
    std::string bytes;
    Keys keys;
};

// These prefixes are strings so that + can join them to literals. Joining also ends the hex
// escape: written as one literal, "\x1ba" would take the a as a further hex digit. They must stay
// above decodeCases, as objects in one source file are initialised in order of definition.
const std::string esc = "\x1b";
const std::string csi = "\x1b[";
// The same two bytes are Alt+Shift+O. Only a following byte or the timeout decides between them,
// which the FlushCase rows check.
const std::string ss3 = "\x1bO";

// Rows whose bytes must be swallowed mostly end in "x", which shows where decoding resumes: if
// "\x1b[99~x" were given up too early, "9" or "~" would appear before the x. The number after the
// semicolon is 1 plus Shift 1, Alt 2 and Ctrl 4, so 5 is Ctrl, 6 is Ctrl+Shift and 3 is Alt. A
// literal must be split where a hex digit follows a \x escape, as in "\x80" "b".
const std::vector<DecodeCase> decodeCases = {
    // Character keys and controls.
    {"printable ASCII", "aZ 9~", {key("a"), key("Z"), key(" "), key("9"), key("~")}},
    {"CR is Enter", "\r", {keyEnter}},
    {"LF stays Ctrl+J", "\n", {key("\n")}},
    {"DEL is Backspace", "\x7f", {keyBackspace}},
    {"Ctrl+H is Backspace", "\b", {keyBackspace}},
    {"Tab", "\t", {keyTab}},
    {"Ctrl+A and Ctrl+Z", "\x01\x1a", {ctrlKey('a'), ctrlKey('z')}},
    {"Ctrl+C is a key", "\x03", {keyCtrlC}},
    {"NUL is Ctrl+@", std::string(1, '\0'), {scanKey(0x03)}},
    // Esc and Alt.
    {"lone Esc", esc, {keyEsc}},
    {"Esc twice", esc + esc, {keyEsc, keyEsc}},
    {"Alt+letter", esc + "a", {altKey('a')}},
    {"Alt+Shift+letter", esc + "Q", {altKey('q')}},
    // Alt with any other key is one key too, the PC's scan code of Alt with it.
    {"Alt+digit", esc + "1" + esc + "0", {scanKey(0x78), scanKey(0x81)}},
    {"Alt+Shift+digit", esc + "!", {scanKey(0x78)}},
    {"Alt+Enter", esc + "\r", {scanKey(0x1C)}},
    {"Alt+Tab", esc + "\t", {scanKey(0xA5)}},
    {"Alt+Backspace as DEL and as Ctrl+H", esc + "\x7f" + esc + "\b",
     {scanKey(0x0E), scanKey(0x0E)}},
    {"Alt+Space", esc + " ", {scanKey(0x39)}},
    {"Alt+punctuation", esc + ";" + esc + "/" + esc + "=" + esc + "\\",
     {scanKey(0x27), scanKey(0x35), scanKey(0x83), scanKey(0x2B)}},
    {"Alt+a character beyond ASCII", esc + "\xc3\xa9" "x", {scanKey(scan::altOther), key("x")}},
    {"Esc then a control", esc + "\x01" + esc + "\n", {keyEsc, ctrlKey('a'), keyEsc, key("\n")}},
    {"Esc then a character cut short", esc + "\xc3x", {keyEsc, key("x")}},
    {"Esc then a stray continuation", esc + "\x80x", {keyEsc, key("x")}},
    {"Esc then a character broken off by a sequence", esc + "\xe2\x96" + csi + "A",
     {keyEsc, keyUp}},
    // Cursor keys, both keypad modes.
    {"CSI arrows", csi + "A" + csi + "B" + csi + "C" + csi + "D",
     {keyUp, keyDown, keyRight, keyLeft}},
    {"SS3 arrows", ss3 + "A" + ss3 + "B" + ss3 + "C" + ss3 + "D",
     {keyUp, keyDown, keyRight, keyLeft}},
    {"CSI and SS3 Home/End", csi + "H" + csi + "F" + ss3 + "H" + ss3 + "F",
     {keyHome, keyEnd, keyHome, keyEnd}},
    {"tilde Home/End of the Linux console, tmux and rxvt",
     csi + "1~" + csi + "4~" + csi + "7~" + csi + "8~", {keyHome, keyEnd, keyHome, keyEnd}},
    {"Ins Del PgUp PgDn", csi + "2~" + csi + "3~" + csi + "5~" + csi + "6~",
     {keyInsert, keyDelete, scanKey(scan::pageUp), scanKey(scan::pageDown)}},
    // Modifiers.
    {"Ctrl+Left/Right", csi + "1;5D" + csi + "1;5C",
     {scanKey(scan::ctrlLeft), scanKey(scan::ctrlRight)}},
    {"Ctrl+Home/End", csi + "1;5H" + csi + "1;5F",
     {scanKey(scan::ctrlHome), scanKey(scan::ctrlEnd)}},
    {"Ctrl+PgUp/PgDn", csi + "5;5~" + csi + "6;5~",
     {scanKey(scan::ctrlPageUp), scanKey(scan::ctrlPageDown)}},
    {"Ctrl+Shift counts as Ctrl", csi + "1;6C", {scanKey(scan::ctrlRight)}},
    {"Shift+Up is Up", csi + "1;2A", {keyUp}},
    {"Alt+Up and Alt+Del", csi + "1;3A" + csi + "3;3~", {scanKey(0x98), scanKey(0xA3)}},
    {"older modifier forms", csi + "5D" + ss3 + "5C",
     {scanKey(scan::ctrlLeft), scanKey(scan::ctrlRight)}},
    {"rxvt modified keys", csi + "5^" + csi + "3$" + ss3 + "d" + csi + "a",
     {scanKey(scan::ctrlPageUp), keyDelete, scanKey(scan::ctrlLeft), keyUp}},
    {"Shift+Tab", csi + "Z", {scanKey(0x0F)}},
    // Function keys.
    {"SS3 F1-F4", ss3 + "P" + ss3 + "Q" + ss3 + "R" + ss3 + "S",
     {scanKey(0x3B), scanKey(0x3C), scanKey(0x3D), scanKey(0x3E)}},
    {"tilde F1-F5 of rxvt", csi + "11~" + csi + "15~", {scanKey(0x3B), scanKey(0x3F)}},
    {"tilde F6-F12", csi + "17~" + csi + "21~" + csi + "23~" + csi + "24~",
     {scanKey(0x40), scanKey(scan::f10), scanKey(scan::f11), scanKey(scan::f12)}},
    {"Linux console F1 and F5", csi + "[A" + csi + "[E", {scanKey(0x3B), scanKey(0x3F)}},
    {"modified function keys", csi + "1;5P" + ss3 + "5P" + csi + "15;5~" + csi + "24;2~",
     {scanKey(0x5E), scanKey(0x5E), scanKey(0x62), scanKey(0x88)}},
    // The keypad in application mode.
    {"keypad Enter", ss3 + "M", {keyEnter}},
    {"keypad digits and operators", ss3 + "p" + ss3 + "y" + ss3 + "k", {key("0"), key("9"), key("+")}},
    // Sequences that name no key are swallowed whole; the byte after them is a key again.
    {"bracketed paste marks", csi + "200~" + "x" + csi + "201~", {key("x")}},
    {"unknown tilde number", csi + "99~x", {key("x")}},
    {"device attributes report", csi + "?1;2cx", {key("x")}},
    {"too many parameters", csi + "1;5;7Ax", {key("x")}},
    {"modifier after a key number other than 1", csi + "2;5Ax", {key("x")}},
    {"intermediate byte", csi + "1 qx", {key("x")}},
    {"mode report with '$'", csi + "2;1$yx", {key("x")}},
    {"overlong parameters", csi + std::string(200, '1') + "~x", {key("x")}},
    {"focus report", csi + "Ix", {key("x")}},
    {"SGR mouse report", csi + "<0;10;5Mx", {key("x")}},
    {"X10 mouse report with raw bytes", csi + "M\xe0!\x7fx", {key("x")}},
    {"unknown SS3", ss3 + "zx", {key("x")}},
    {"unknown Linux console key", csi + "[Zx", {key("x")}},
    {"OSC ended by BEL", esc + "]11;rgb:0000/0000/0000\ax", {key("x")}},
    {"OSC ended by ST", esc + "]11;rgb:ffff/ffff/ffff" + esc + "\\x", {key("x")}},
    {"DCS reply", esc + "P1$r0m" + esc + "\\x", {key("x")}},
    {"a control breaks a sequence off", csi + "1\x03", {keyCtrlC}},
    {"ESC restarts a sequence", csi + "1" + csi + "A", {keyUp}},
    // Typed characters are keys of their own, whatever a field makes of them.
    {"accented letters", "\xc3\xa9\xc3\xb1\xc3\x84",
     {characterKey(U'é'), characterKey(U'ñ'), characterKey(U'Ä')}},
    {"shade and box drawing", "\xe2\x96\x91\xe2\x94\x8c", {characterKey(U'░'), characterKey(U'┌')}},
    {"no-break space", "\xc2\xa0", {characterKey(U'\u00A0')}},
    {"the euro sign and a character past the BMP", "a\xe2\x82\xac\xf0\x9f\x98\x80" "b",
     {key("a"), characterKey(U'€'), characterKey(U'\U0001F600'), key("b")}},
    {"a Cyrillic letter", "\xd0\xb6", {characterKey(U'ж')}},
    {"the picture of code 1 is not code 1", "\xe2\x98\xba", {characterKey(U'☺')}},
    {"truncated character", "\xc3x", {key("x")}},
    {"stray continuation and invalid bytes", "\x80\xff\xfex", {key("x")}},
    {"overlong encoding", "\xc0\xaf\xe0\x80\xafx", {key("x")}},
    {"surrogate", "\xed\xa0\x80x", {key("x")}},
    {"past U+10FFFF", "\xf4\x90\x80\x80x", {key("x")}},
    {"Esc inside a character", "\xe2\x96" + esc + "[A", {keyUp}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. Without it the parameter would be printed as the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.what; }

// Adds nothing of its own, but gives both tests below one suite name, so that a single
// instantiation hands the table to both.
class KeyDecoderCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderCases, DecodesTheWholeFeed) {
    const auto& c = GetParam();
    const Keys keys = decodeWhole(c.bytes);
    EXPECT_EQ(keys, c.keys) << c.what << ": got " << shown(keys);
}

// Catches state lost between feeds and keys given out too early. After the first byte of
// "\x1b[1;5C" the decoder has to wait, and the later bytes must still join into the one key
// Ctrl+Right.
TEST_P(KeyDecoderCases, DecodesTheSameWhenFedOneByteAtATime) {
    const auto& c = GetParam();
    const Keys keys = decodeByteByByte(c.bytes);
    EXPECT_EQ(keys, c.keys) << c.what << ": got " << shown(keys);
}

// A row added to the table becomes two tests. The tests are named by row index, so labels may
// contain spaces, and a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderCases, ::testing::ValuesIn(decodeCases));

// Checks pending straight after feed, with no flush, since a flush would hide a decoder that is
// still waiting. The list elements must share one type for the loop to deduce, which is why the
// lone literal is wrapped in std::string.
TEST(KeyDecoder, CompleteSequencesLeaveNothingPending) {
    // A pending decoder makes the backend wait for the Esc timeout, which would delay keys.
    for (const std::string& bytes : {csi + "A", csi + "1;5C", ss3 + "P", esc + "a", esc + "1",
                                     esc + "\r", esc + "\xc3\xa9", csi + "[A",
                                     std::string("\xc3\xa9"), csi + "?1;2c",
                                     esc + "]0;t\a"}) {
        // A new decoder for each sequence keeps one that is left pending from affecting the next.
        KeyDecoder decoder(InputEncoding::utf8);
        std::deque<Key> keys;
        decoder.feed(bytes, keys);
        // PrintToString escapes the control bytes, so that a failure message does not send them to
        // the terminal as a sequence.
        EXPECT_FALSE(decoder.pending()) << ::testing::PrintToString(bytes);
    }
}

// Input that ends before its meaning is settled. The bytes must give no key until the flush.
struct FlushCase {
    const char* what;
    std::string bytes;
    // Empty when the bytes are dropped, as for "\x1b[1;", which is too far into a sequence to be
    // an Alt key.
    Keys keys;  // what the timeout makes of the unfinished bytes
};

void PrintTo(const FlushCase& c, std::ostream* out) { *out << c.what; }

class KeyDecoderTimeout : public ::testing::TestWithParam<FlushCase> {};

// Goes through the decoder's states in order: feed gives nothing and leaves it pending, flush
// settles the bytes and ends the waiting, and one more feed shows that it starts afresh.
TEST_P(KeyDecoderTimeout, ResolvesWhatIsUnfinished) {
    const auto& c = GetParam();
    KeyDecoder decoder(InputEncoding::utf8);
    std::deque<Key> keys;
    decoder.feed(c.bytes, keys);
    EXPECT_TRUE(keys.empty()) << c.what;
    EXPECT_TRUE(decoder.pending()) << c.what;

    decoder.flush(keys);
    EXPECT_FALSE(decoder.pending()) << c.what;
    EXPECT_EQ(Keys(keys.begin(), keys.end()), c.keys) << c.what;

    keys.clear();
    // "A" would complete a CSI or SS3 sequence. If flush left the introducer behind, this feed
    // would give keyUp instead of the letter.
    decoder.feed("A", keys);
    EXPECT_EQ(Keys(keys.begin(), keys.end()), Keys{key("A")}) << c.what << ": back to plain keys";
}

// An introducer alone becomes its Alt key, because a user can type just that. Once more bytes have
// followed it, the sequence is dropped whole. Esc before half a character still counts as Esc, and
// only the half is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDecoderTimeout,
    ::testing::Values(FlushCase{"lone Esc", esc, {keyEsc}},
                      FlushCase{"Alt+Shift+O, also the SS3 introducer", ss3, {altKey('o')}},
                      FlushCase{"Alt+Shift+P, also the DCS introducer", esc + "P", {altKey('p')}},
                      FlushCase{"Alt+[, also the CSI introducer", csi, {scanKey(0x1A)}},
                      FlushCase{"Alt+], also the OSC introducer", esc + "]", {scanKey(0x1B)}},
                      FlushCase{"Esc then an unfinished character", esc + "\xe2\x96", {keyEsc}},
                      FlushCase{"unfinished CSI", csi + "1;", {}},
                      FlushCase{"unfinished OSC", esc + "]0;title", {}},
                      FlushCase{"unfinished character", "\xe2\x96", {}}));

TEST(KeyDecoder, LargePasteInRandomPiecesLosesNothing) {
    std::string paste;
    Keys expected;
    // A round adds 9 bytes, 6 for the word with its two-byte é and Enter and 3 for the arrow, and
    // 6 keys. That makes 180,000 bytes and 120,000 keys in all.
    for (int i = 0; i < 20000; ++i) {
        paste += "w\xc3\xa9rd\r";
        paste += csi + "B";
        expected.insert(expected.end(),
                        {key("w"), characterKey(U'é'), key("r"), key("d"), keyEnter, keyDown});
    }
    ASSERT_GT(paste.size(), 100'000u);

    // The fixed seed makes a failure repeat with the same cuts when run again with the same
    // standard library.
    std::mt19937 random(7);
    // The lower bound of 1 makes the loop advance with each piece. Cuts can fall inside the é or
    // the arrow sequence, so the decoder has to join the halves.
    std::uniform_int_distribution<std::size_t> pieceLength(1, 4096);
    KeyDecoder decoder(InputEncoding::utf8);
    std::deque<Key> keys;
    for (std::size_t at = 0; at < paste.size();) {
        // Limits the last piece to the bytes that remain, so that the position ends exactly at the
        // size of the paste.
        const std::size_t length = std::min(pieceLength(random), paste.size() - at);
        decoder.feed(std::string_view(paste).substr(at, length), keys);
        at += length;
    }
    // There is no flush here: the paste ends in a complete sequence, so feed alone must have
    // delivered the keys.
    EXPECT_FALSE(decoder.pending());
    EXPECT_TRUE(Keys(keys.begin(), keys.end()) == expected);
}

// Restores the C library's locale that a test changed.
class LocaleTest : public ::testing::Test {
protected:
    // Runs after a failed assertion or a skip as well, so the next test finds the former locale.
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
    // False means the system lacks the locale. The current one then stays in force.
    static bool use(const char* locale) { return std::setlocale(LC_CTYPE, locale) != nullptr; }

private:
    // Passing nullptr only asks for the current locale. The name is copied because a later
    // setlocale may overwrite the returned string, and it is read when the fixture is built,
    // before a test body changes it.
    std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(LocaleTest, AsciiLocaleDropsBytesBeyondAsciiAndKeepsSequences) {
    ASSERT_TRUE(use("C"));
    // In the C locale the byte 0xE9 is no character: it vanishes, while its neighbours and the
    // arrow sequence come through.
    EXPECT_EQ(decodeWhole("a\xe9" "b" + csi + "A", InputEncoding::locale),
              (Keys{key("a"), key("b"), keyUp}));
    // Esc joins only a valid character into an Alt key. Before a dropped byte it remains a key of
    // its own.
    EXPECT_EQ(decodeWhole(esc + "\xe9" "b", InputEncoding::locale), (Keys{keyEsc, key("b")}));
}

TEST_F(LocaleTest, LocaleMultibyteCharactersAreTheirCharacters) {
    if (!use("C.UTF-8")) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    // The final 0xC3 starts a character that x cannot continue. The start is dropped and x is
    // kept.
    EXPECT_EQ(decodeWhole("\xc3\xa9\xe2\x96\x91\xc3x", InputEncoding::locale),
              (Keys{characterKey(U'é'), characterKey(U'░'), key("x")}));
    // What glibc decodes but is no character: a surrogate and a code point past U+10FFFF.
    EXPECT_EQ(decodeWhole("\xed\xa0\x80\xf4\x90\x80\x80x", InputEncoding::locale), (Keys{key("x")}));
    // The first Esc meets a whole é and makes one Alt key. The second meets a broken character, so
    // it stays Esc and x follows.
    EXPECT_EQ(decodeWhole(esc + "\xc3\xa9" + esc + "\xc3x", InputEncoding::locale),
              (Keys{scanKey(scan::altOther), keyEsc, key("x")}));
}

}  // namespace
}  // namespace wordlark
