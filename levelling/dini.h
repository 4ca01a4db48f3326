// dini: conversion of the raw records of a dini digital level into a station-by-station record
// table and into the input text of the 清华山维 levelling-adjustment program; every set-up checked
// against the class limits, and the set-ups handed to the levelling adjustment.
#pragma once

#include "levelling/dini_calc.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class dini;
}

class dini : public QWidget {
    Q_OBJECT
public:
    explicit dini(QWidget *parent = nullptr);
    ~dini() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click();         // open a raw file and convert it
    void Command2_Click();         // save the 清华山维 input (txt)
    void Command3_Click();         // save the record table (Txtrec)
    void Command4_Click();         // close
    void SendToAdjustment_Click(); // "送入平差"

    // The set-up checks of the last conversion against the class setting: the summary line, and
    // the over-limit set-ups marked in the record table.
    void CheckSetups();

    void SaveBox(const QString &text);

    std::unique_ptr<Ui::dini> ui;
    // The readings and names of the last set-up, kept for the window's lifetime.
    dini_calc::SetupItems items_;
    // The set-ups of the last conversion.
    std::vector<dini_calc::SetupItems> setups_;
};
