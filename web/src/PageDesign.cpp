#include "PageDesign.h"

#include "DesignData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace web {

namespace {

using namespace game::design;

// On a touch screen the welcome dialog says how to launch with a finger: in
// place of the key's sentence where there is no keyboard, under it where
// there is one too.
constexpr int FingerTooBelow = 28;
// The definition's lines, as the desktop's label spaces them.
constexpr int DefinitionLineHeight = 16;

struct Sides {
    int left, top, right, bottom;
};

// What the window system and Qt draw on the desktop, as the page draws it:
// the frames and caption bars, the radio buttons' rows, the message boxes'
// spacing and the end-of-game question's icon.
namespace chrome {
constexpr game::design::Colour Face{0xf0, 0xf0, 0xf0};
constexpr game::design::Colour Outline{0x40, 0x40, 0x40};
constexpr game::design::Colour Caption{0x00, 0x00, 0x80};
constexpr game::design::Colour CaptionText{0xff, 0xff, 0xff};
constexpr int CaptionPadding = 6;
constexpr game::design::Colour GroupFrame{0x80, 0x80, 0x80};
constexpr int ChoiceHeight = 23;
// Between a radio button and its text, and between the tick and "OK".
constexpr int IconGap = 4;
constexpr int BoxTextGap = 12; // between the question's icon and its text
constexpr Sides BoxTextPadding{16, 16, 16, 8};
constexpr int BoxButtonGap = 8;
constexpr Sides BoxButtonsPadding{16, 8, 16, 12};
constexpr int BoxButtonWidth = 75;
constexpr int BoxButtonHeight = 23;
constexpr game::design::Colour QuestionFill{0x1c, 0x5f, 0xb8};
constexpr game::design::Colour QuestionRing{0x0b, 0x3a, 0x78};
constexpr game::design::Colour QuestionMark{0xff, 0xff, 0xff};
constexpr game::design::Font QuestionMarkFont{&SansSerif, 22, true};
} // namespace chrome

// The pages the page shows once the game has stopped, and its request to turn
// the screen: the panel button's face, and as large as the screen asks, never
// smaller than its size.
constexpr game::design::Font PageFont = panel::Button1.font;

// Writes the JSON by hand, with numbers in plain decimals: printf's
// formatting brought its floating-point code into the module (10 KB) for a
// handful of whole and half pixels.
class Json {
public:
    void Open(std::string_view name) {
        Key(name);
        text_ += '{';
        first_ = true;
    }
    void Close() {
        text_ += '}';
        first_ = false;
    }
    void Number(std::string_view name, double value, std::string_view suffix = {}) {
        Key(name, suffix);
        Decimal(value);
    }
    void Bool(std::string_view name, bool value) {
        Key(name);
        text_ += value ? "true" : "false";
    }
    void String(std::string_view name, std::string_view value) {
        Key(name);
        Quoted(value);
    }
    void Colour(std::string_view name, game::design::Colour c) {
        Key(name);
        text_ += "\"#";
        for (const std::uint8_t channel : {c.red, c.green, c.blue}) {
            text_ += Hex[channel >> 4];
            text_ += Hex[channel & 15];
        }
        text_ += '"';
    }
    void Font(std::string_view name, const game::design::Font& font) {
        Open(name);
        String("family", font.family->name);
        Number("pixels", font.pixels);
        Bool("bold", font.bold);
        Bool("italic", font.italic);
        Close();
    }
    // A place's corner, and its size where it has one.
    void Place(std::string_view prefix, const game::design::Place& place) {
        Number(prefix, place.left, "-left");
        Number(prefix, place.top, "-top");
        if (place.width > 0)
            Number(prefix, place.width, "-width");
        if (place.height > 0)
            Number(prefix, place.height, "-height");
    }
    void Padding(std::string_view prefix, const Sides& sides) {
        Number(prefix, sides.left, "-left");
        Number(prefix, sides.top, "-top");
        Number(prefix, sides.right, "-right");
        Number(prefix, sides.bottom, "-bottom");
    }
    void OpenArray(std::string_view name) {
        Key(name);
        text_ += '[';
        first_ = true;
    }
    void CloseArray() {
        text_ += ']';
        first_ = false;
    }
    // An item of the array open now.
    void Item(std::string_view value) {
        Comma();
        Quoted(value);
    }
    void Item(double x, double y) {
        Comma();
        text_ += '[';
        Decimal(x);
        text_ += ',';
        Decimal(y);
        text_ += ']';
    }
    std::string Text() const { return '{' + text_ + '}'; }

private:
    static constexpr char Hex[] = "0123456789abcdef";

    void Comma() {
        if (!first_)
            text_ += ',';
        first_ = false;
    }
    void Key(std::string_view name, std::string_view suffix = {}) {
        Comma();
        text_ += '"';
        text_ += name;
        text_ += suffix;
        text_ += "\":";
    }
    void Quoted(std::string_view s) {
        // Family names and property names: no quote or backslash to escape.
        text_ += '"';
        text_ += s;
        text_ += '"';
    }
    // Up to six decimals, as many as the value has: the design's lengths are
    // whole or half pixels.
    void Decimal(double value) {
        if (value < 0) {
            text_ += '-';
            value = -value;
        }
        long long millionths = std::llround(value * 1e6);
        Digits(millionths / 1000000);
        millionths %= 1000000;
        if (millionths == 0)
            return;
        text_ += '.';
        for (long long unit = 100000; millionths > 0; unit /= 10) {
            text_ += static_cast<char>('0' + millionths / unit);
            millionths %= unit;
        }
    }
    void Digits(long long whole) {
        if (whole >= 10)
            Digits(whole / 10);
        text_ += static_cast<char>('0' + whole % 10);
    }

    std::string text_;
    bool first_ = true;
};

} // namespace

std::string DesignJson() {
    Json json;

    json.Open("standIns");
    for (const FontFamily* family : Families) {
        json.OpenArray(family->name);
        for (const char* name : family->standIns)
            json.Item(name);
        json.CloseArray();
    }
    json.Close();

    json.Open("lengths");
    json.Number("--frame-side", FrameWidth / 2.0);
    json.Number("--caption-height", FrameHeight - FrameWidth);
    json.Number("--box-min-width", MinimumBoxWidth);
    json.Place("--panel-label1", panel::Label1.place);
    json.Number("--panel-label1-line-height", DefinitionLineHeight);
    json.Number("--panel-label2-top", panel::Label2.place.top);
    json.Number("--panel-button1-top", panel::Button1.place.top);
    json.Number("--panel-button1-width", panel::Button1.place.width);
    json.Number("--panel-button1-height", panel::Button1.place.height);
    json.Number("--welcome-client-width", welcome::OuterWidth - FrameWidth);
    json.Number("--welcome-client-height", welcome::OuterHeight - FrameHeight);
    json.Place("--welcome-label1", welcome::Label1.place);
    json.Place("--welcome-label5", welcome::Label5.place);
    json.Place("--welcome-label8", welcome::Label8.place);
    json.Place("--welcome-label9", welcome::Label9.place);
    json.Place("--welcome-ok", welcome::BitBtn1.place);
    json.Number("--welcome-finger-too-top", welcome::Label8.place.top + FingerTooBelow);
    json.Number("--speed-client-width", speed::OuterWidth - FrameWidth);
    json.Number("--speed-client-height", speed::OuterHeight - FrameHeight);
    json.Place("--speed-choices", speed::RadioGroup1.place);
    json.Number("--speed-choices-margin-x", speed::ChoicesMarginX);
    json.Number("--speed-choices-margin-y", speed::ChoicesMarginY);
    json.Place("--speed-ok", speed::Button1.place);
    json.Number("--tick-pen", welcome::TickPen);
    json.Number("--caption-padding", chrome::CaptionPadding);
    json.Number("--choice-height", chrome::ChoiceHeight);
    json.Number("--icon-gap", chrome::IconGap);
    json.Number("--box-text-gap", chrome::BoxTextGap);
    json.Padding("--box-text-padding", chrome::BoxTextPadding);
    json.Number("--box-button-gap", chrome::BoxButtonGap);
    json.Padding("--box-buttons-padding", chrome::BoxButtonsPadding);
    json.Number("--box-button-width", chrome::BoxButtonWidth);
    json.Number("--box-button-height", chrome::BoxButtonHeight);
    json.Number("--page-font-pixels", PageFont.pixels);
    json.Close();

    json.Open("colours");
    json.Colour("--main-background", MainBackground);
    json.Colour("--panel-background", panel::Background);
    json.Colour("--panel-text", panel::Text);
    json.Colour("--dialog-background", DialogBackground);
    json.Colour("--window-text", WindowText);
    json.Colour("--tick", TickGreen);
    json.Colour("--face", chrome::Face);
    json.Colour("--frame-outline", chrome::Outline);
    json.Colour("--caption", chrome::Caption);
    json.Colour("--caption-text", chrome::CaptionText);
    json.Colour("--group-frame", chrome::GroupFrame);
    json.Colour("--question-fill", chrome::QuestionFill);
    json.Colour("--question-ring", chrome::QuestionRing);
    json.Colour("--question-mark", chrome::QuestionMark);
    json.Close();

    json.Open("fonts");
    json.Font("--default-font", DefaultFont);
    json.Font("--panel-label1-font", panel::Label1.font);
    json.Font("--panel-label2-font", panel::Label2.font);
    json.Font("--panel-button1-font", panel::Button1.font);
    json.Font("--welcome-label1-font", welcome::Label1.font);
    json.Font("--welcome-label5-font", welcome::Label5.font);
    json.Font("--welcome-label8-font", welcome::Label8.font);
    json.Font("--welcome-label9-font", welcome::Label9.font);
    json.Font("--speed-choices-font", speed::RadioGroup1.font);
    json.Font("--question-mark-font", chrome::QuestionMarkFont);
    json.Font("--page-font", PageFont);
    json.Close();

    json.Open("tick");
    json.Number("side", welcome::TickSide);
    json.OpenArray("points");
    for (const auto& [x, y] : welcome::TickPoints)
        json.Item(x, y);
    json.CloseArray();
    json.Close();

    return json.Text();
}

} // namespace web
