#include "PageDesign.h"

#include "DesignData.h"
#include "Json.h"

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

void WriteColour(json::Writer& json, std::string_view name, Colour c) {
    std::string hex = "#";
    for (const std::uint8_t channel : {c.red, c.green, c.blue}) {
        hex += json::Hex[channel >> 4];
        hex += json::Hex[channel & 15];
    }
    json.String(name, hex);
}

void WriteFont(json::Writer& json, std::string_view name, const Font& font) {
    json.Open(name);
    json.String("family", font.family->name);
    json.Number("pixels", font.pixels);
    json.Bool("bold", font.bold);
    json.Bool("italic", font.italic);
    json.Close();
}

// What of a control's place the page takes from the design: the panel's
// left edges follow the window's width (page.js), the finger's sentences
// take the width of their text.
enum Edges : unsigned { Left = 1, Top = 2, Width = 4, Height = 8, All = 15 };

// A control of the page, by its element's id: its place and its font.
void Placed(json::Writer& json, std::string_view id, const Place& place, const Font* font = nullptr,
            unsigned edges = All) {
    json.Open(id);
    if (edges & Left)
        json.Number("left", place.left);
    if (edges & Top)
        json.Number("top", place.top);
    if ((edges & Width) && place.width > 0)
        json.Number("width", place.width);
    if ((edges & Height) && place.height > 0)
        json.Number("height", place.height);
    if (font)
        WriteFont(json, "font", *font);
    json.Close();
}

void Placed(json::Writer& json, std::string_view id, const Control& control, unsigned edges = All) {
    Placed(json, id, control.place, &control.font, edges);
}

void Padding(json::Writer& json, std::string_view prefix, const Sides& sides) {
    const std::string name(prefix);
    json.Number(name + "-left", sides.left);
    json.Number(name + "-top", sides.top);
    json.Number(name + "-right", sides.right);
    json.Number(name + "-bottom", sides.bottom);
}

} // namespace

std::string DesignJson() {
    json::Writer json;

    json.Open("standIns");
    for (const FontFamily* family : Families) {
        json.OpenArray(family->name);
        for (const char* name : family->standIns)
            json.Item(name);
        json.CloseArray();
    }
    json.Close();

    // The game's controls, by the ids of the page's elements.
    json.Open("controls");
    Placed(json, "label1", panel::Label1);
    Placed(json, "label2", panel::Label2, Top);
    Placed(json, "button1", panel::Button1, Top | Width | Height);
    // The voice's and the teacher's controls stand as high as the button.
    Placed(json, "speaker", panel::Button1.place, nullptr, Top | Height);
    Placed(json, "teacher-link", panel::Button1.place, nullptr, Top | Height);
    Placed(json, "welcome-client",
           {0, 0, welcome::OuterWidth - FrameWidth, welcome::OuterHeight - FrameHeight}, nullptr,
           Width | Height);
    Placed(json, "welcome-label1", welcome::Label1);
    Placed(json, "welcome-label5", welcome::Label5);
    Placed(json, "welcome-label8", welcome::Label8);
    Placed(json, "welcome-label9", welcome::Label9);
    // Where there is only a touch screen, the finger's sentence stands in the
    // key's place; where there are both, under it.
    Placed(json, "welcome-finger", welcome::Label8, Left | Top | Height);
    Place fingerToo = welcome::Label8.place;
    fingerToo.top += FingerTooBelow;
    Placed(json, "welcome-finger-too", fingerToo, &welcome::Label8.font, Left | Top | Height);
    Placed(json, "welcome-ok", welcome::BitBtn1.place);
    Placed(json, "speed-client",
           {0, 0, speed::OuterWidth - FrameWidth, speed::OuterHeight - FrameHeight}, nullptr,
           Width | Height);
    Placed(json, "speed-choices", speed::RadioGroup1);
    Placed(json, "speed-ok", speed::Button1.place);
    json.Close();

    // The lengths page.css goes by: the frames', caption bars' and boxes',
    // as the window system draws them, and the spacings inside the controls.
    json.Open("lengths");
    json.Number("--frame-side", FrameWidth / 2.0);
    json.Number("--caption-height", FrameHeight - FrameWidth);
    json.Number("--box-min-width", MinimumBoxWidth);
    json.Number("--panel-label1-line-height", DefinitionLineHeight);
    json.Number("--speed-choices-margin-x", speed::ChoicesMarginX);
    json.Number("--speed-choices-margin-y", speed::ChoicesMarginY);
    json.Number("--tick-pen", welcome::TickPen);
    json.Number("--caption-padding", chrome::CaptionPadding);
    json.Number("--choice-height", chrome::ChoiceHeight);
    json.Number("--icon-gap", chrome::IconGap);
    json.Number("--box-text-gap", chrome::BoxTextGap);
    Padding(json, "--box-text-padding", chrome::BoxTextPadding);
    json.Number("--box-button-gap", chrome::BoxButtonGap);
    Padding(json, "--box-buttons-padding", chrome::BoxButtonsPadding);
    json.Number("--box-button-width", chrome::BoxButtonWidth);
    json.Number("--box-button-height", chrome::BoxButtonHeight);
    json.Number("--page-font-pixels", PageFont.pixels);
    json.Close();

    json.Open("colours");
    WriteColour(json, "--main-background", MainBackground);
    WriteColour(json, "--panel-background", panel::Background);
    WriteColour(json, "--panel-text", panel::Text);
    WriteColour(json, "--dialog-background", DialogBackground);
    WriteColour(json, "--window-text", WindowText);
    WriteColour(json, "--tick", TickGreen);
    WriteColour(json, "--face", chrome::Face);
    WriteColour(json, "--frame-outline", chrome::Outline);
    WriteColour(json, "--caption", chrome::Caption);
    WriteColour(json, "--caption-text", chrome::CaptionText);
    WriteColour(json, "--group-frame", chrome::GroupFrame);
    WriteColour(json, "--question-fill", chrome::QuestionFill);
    WriteColour(json, "--question-ring", chrome::QuestionRing);
    WriteColour(json, "--question-mark", chrome::QuestionMark);
    json.Close();

    json.Open("fonts");
    WriteFont(json, "--default-font", DefaultFont);
    WriteFont(json, "--question-mark-font", chrome::QuestionMarkFont);
    WriteFont(json, "--page-font", PageFont);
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
