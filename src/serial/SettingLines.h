#pragma once

#include <QList>
#include <QString>

// One line of a settings file that says something: "NAME = VALUE", each side
// trimmed. A line without '=' keeps its whole text as its name.
struct SettingLine {
    int number = 0; // from 1, as an editor counts
    QString name;
    QString value;
    bool hasEquals = false;
};

// The lines of a settings file's text (a ports file, the broker's file),
// blank lines and comments ('#') left out.
QList<SettingLine> settingLines(const QString& text);
