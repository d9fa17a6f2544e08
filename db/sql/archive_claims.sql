-- The import's claims on workbooks (one importer per workbook): the archive's second step.
CREATE TABLE ZELMIMPXLSLOCK (
  CHIAVE CHAR(40) NOT NULL PRIMARY KEY
);
