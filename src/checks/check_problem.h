#pragma once

#include <QString>
#include <QVector>

// error: the marketplace refuses the item; warning: it takes the item but the listing suffers.
enum class CheckSeverity { Error, Warning };

// One thing a check found in one item.
struct CheckProblem
{
    qint64 bID = 0;          // the item (the key that links its rows in every table)
    QString title;           // the item's title, to name it in a table
    QString rule;            // the rule's id, e.g. "title-too-long"
    CheckSeverity severity = CheckSeverity::Error;
    QString value;           // the value at fault, as short as it names it
    QString message;         // a sentence naming the item and the value
};

struct CheckReport
{
    int items = 0; // how many items were checked
    QVector<CheckProblem> problems;

    int errors() const;
    int warnings() const;
    bool hasErrors() const { return errors() > 0; }
    // Errors before warnings, each in the order they were found.
    void sortErrorsFirst();
};

QString CheckSeverityText(CheckSeverity severity);
// "检查了 N 个宝贝：X 个错误，Y 个警告".
QString CheckSummaryText(const CheckReport &report);
// A line for the command line: item id, rule id and message, TAB-separated.
QString CheckProblemLine(const CheckProblem &problem);
