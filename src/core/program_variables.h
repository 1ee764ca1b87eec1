#pragma once

#include <QDate>
#include <QString>

namespace velmora {

// The values every screen and procedure shares, named as the system names
// them. Folder values end in '/'. One instance, reached through pv().
struct ProgramVariables {
    // Constants.
    QString systemname = QStringLiteral("Velmora");
    QString version = QStringLiteral("1.01      ");  // ten characters
    QString subver = QStringLiteral("C");
    QString crlf = QStringLiteral("\r\n");

    // Set at start.
    QString whereami;  // folder of the running program
    QString doclocation;  // document location: catalogue and word tables
    bool docdefault = true;  // false when -P was given
    QString fixdays;  // -I option: non-working weekdays for every register
    QString inifile;  // the INI file (program_places.h)
    QString tempdir;  // working tables and downloads

    // Kept in the INI file.
    QString datalocation = QStringLiteral("MULTIPLE");
    QString base_path;  // folder new registers are proposed in
    QString export_path = QStringLiteral("A:\\");
    QString import_path = QStringLiteral("A:\\");
    QString printername = QStringLiteral("DEFAULT");
    QString graph_path = QStringLiteral("C:\\");
    QString lastlocation;
    QString zippath;
    QString zipexe;
    QString lastproject;
    QString updatelocation;

    // The open register and the run.
    QString dtafile = QStringLiteral("VELFiles");
    QString project;
    QString projtitle;
    QString userid = QStringLiteral("C");
    QString inhibitdays;
    double warningperiod = 14;
    double warningdistance = 1000;
    bool backupwarning = true;
    bool autoids = true;
    bool warning = true;
    bool doitnow = false;
    double option = 0;
    QDate date;
    QString ccaption;
    QString assetno;  // code of the vehicle Add/Edit Vehicle returns to
    qint64 lastclickt = 0;  // the last click, on the monotonic clock (milliseconds)
    int filehandle = -1;

    // Display order of dates: false dd/mm/yyyy, true mm/dd/yyyy.
    bool americanDates = false;
    // The day the program started; F8 types it.
    QDate startDate;
};

ProgramVariables& pv();

// Puts every value back to its default and fills the folder values from the
// environment (see paths.h). Start-up calls it once; test fixtures call it
// before each test.
void resetProgramVariables();
// The same with the program folder given.
void resetProgramVariables(QString whereami);

}  // namespace velmora
