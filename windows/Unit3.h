#pragma once

#include "DesignDialog.h"

class QLabel;
class QPushButton;

// The welcome screen: a greeting and the rules in one sentence.
class TForm3 : public DesignDialog {
public:
    TForm3();

    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* BitBtn1;
};
