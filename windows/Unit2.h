#pragma once

#include "DesignDialog.h"

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The speed dialog: five speeds, "Moyenne" selected at every showing.
class TForm2 : public DesignDialog {
public:
    TForm2();

    // The index chosen when "OK" was last pressed, 0..4.
    int SpeedChoice = 0;

    QGroupBox* RadioGroup1;
    std::array<QRadioButton*, 5> Choices{};
    QPushButton* Button1;

    int SelectedIndex() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Button1Click();

    bool focusPlaced_ = false;
};
