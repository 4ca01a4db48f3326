// dini: conversion of the raw records of a dini digital level.
#include "levelling/dini.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/textfile.h"
#include "ui_dini.h"

namespace {
const QString kRawFilter = QStringLiteral("文本文件（*.dat）|*.dat|所有文件（*.*）|*.*");
const QString kSaveFilter = QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");

QString ToBox(const std::string &text) { return QString::fromStdString(text); }
} // namespace

dini::dini(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dini>()) {
    ui->setupUi(this);
    for (QPlainTextEdit *box : {ui->txtshow, ui->Txtrec, ui->txt})
        box->setFont(platform::ReportFont(font()));
    ui->Txtrec->setPlainText(ToBox(dini_calc::RecordHint()));

    connect(ui->Command1, &QPushButton::clicked, this, &dini::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dini::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dini::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &dini::Command4_Click);
}

dini::~dini() = default;

void dini::Command1_Click() {
    dini_calc::Conversion conversion(items_);
    ui->txtshow->clear();
    ui->txt->clear();
    ui->Txtrec->setPlainText(ToBox(conversion.Table()));

    const QString path = platform::ShowOpenDialog(this, kRawFilter);
    if (path.isEmpty())
        return;
    platform::TextReader reader;
    if (!reader.Open(this, path))
        return;
    while (!reader.AtEnd())
        conversion.AddLine(reader.ReadLine().toStdString());

    ui->txtshow->setPlainText(ToBox(conversion.Show()));
    ui->Txtrec->setPlainText(ToBox(conversion.Table()));
    ui->txt->setPlainText(ToBox(conversion.Adjustment()));
}

void dini::Command2_Click() { SaveBox(ui->txt->toPlainText()); }

void dini::Command3_Click() { SaveBox(ui->Txtrec->toPlainText()); }

void dini::Command4_Click() { close(); }

void dini::SaveBox(const QString &text) {
    const QString path = platform::ShowSaveDialog(this, kSaveFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, text);
}
