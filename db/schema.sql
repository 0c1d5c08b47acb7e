-- Schema of the delivered kovalindb.mdb. Column names and meanings are those
-- the workbench's statements use; sizes are not enforced by SQLite.
PRAGMA journal_mode = DELETE;

CREATE TABLE sapconfig (
    [id]       INTEGER PRIMARY KEY AUTOINCREMENT,
    [SYSTEM]   TEXT,
    [IP]       TEXT,
    [NO]       TEXT,
    [CLIENT]   TEXT,
    [USERNAME] TEXT,
    [PASSWD]   TEXT,
    [depict]   TEXT,
    [decheck]  TEXT
);

CREATE TABLE FUNCLIST (
    [ID]       INTEGER PRIMARY KEY AUTOINCREMENT,
    [FUNCNAME] TEXT,
    [FUNCINFO] TEXT
);

CREATE TABLE imptable (
    [ID]       INTEGER,
    [impField] TEXT,
    [impValue] TEXT,
    [impType]  TEXT
);
