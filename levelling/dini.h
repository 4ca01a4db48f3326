// dini: conversion of the raw records of a dini digital level into a station-by-station record
// table and into the input text of the 清华山维 levelling-adjustment program.
#pragma once

#include "levelling/dini_calc.h"

#include <QWidget>

#include <memory>

namespace Ui {
class dini;
}

class dini : public QWidget {
    Q_OBJECT
public:
    explicit dini(QWidget *parent = nullptr);
    ~dini() override;

private:
    void Command1_Click(); // open a raw file and convert it
    void Command2_Click(); // save the 清华山维 input (txt)
    void Command3_Click(); // save the record table (Txtrec)
    void Command4_Click(); // close

    void SaveBox(const QString &text);

    std::unique_ptr<Ui::dini> ui;
    // The readings and names of the last set-up, kept for the window's lifetime.
    dini_calc::SetupItems items_;
};
