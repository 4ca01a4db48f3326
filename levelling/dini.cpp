// dini: conversion of the raw records of a dini digital level.
#include "levelling/dini.h"

#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/text_field_source.h"
#include "platform/textfile.h"
#include "ui_dini.h"

using platform::ToBox;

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
    ui->txtshow->clear();
    ui->txt->clear();
    ui->Txtrec->setPlainText(ToBox(dini_calc::TableHeader()));

    const QString path = platform::ShowOpenDialog(this, platform::kRawDataFilter);
    if (path.isEmpty())
        return;
    platform::TextReader reader;
    if (!reader.Open(this, path))
        return;
    platform::TextFieldSource source(reader);
    const dini_calc::ConvertedFile converted = dini_calc::ConvertFile(source, items_);

    ui->txtshow->setPlainText(ToBox(converted.show));
    ui->Txtrec->setPlainText(ToBox(converted.table));
    ui->txt->setPlainText(ToBox(converted.adjustment));
}

void dini::Command2_Click() { SaveBox(ui->txt->toPlainText()); }

void dini::Command3_Click() { SaveBox(ui->Txtrec->toPlainText()); }

void dini::Command4_Click() { close(); }

void dini::SaveBox(const QString &text) {
    const QString path = platform::ShowSaveDialog(this, platform::kTextFileFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, text);
}
