<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
<context>
    <name>CalendarioDisegno</name>
    <message>
        <source>sett. %1</source>
        <translation>wk %1</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Modello</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>in ritardo (non confermata)</source>
        <translation>late (not confirmed)</translation>
    </message>
    <message>
        <source>%1 confermate</source>
        <translation>%1 confirmed</translation>
    </message>
    <message>
        <source>%1 in ritardo</source>
        <translation>%1 late</translation>
    </message>
    <message>
        <source>%1 da venire</source>
        <translation>%1 to come</translation>
    </message>
    <message>
        <source>S%1</source>
        <translation>W%1</translation>
    </message>
    <message>
        <source>Var.</source>
        <translation>Var.</translation>
    </message>
</context>
<context>
    <name>CalendarioForm</name>
    <message>
        <source>Stampa il calendario (i giorni in vista, tutte le schede)</source>
        <translation>Print the calendar (the days in view, every sheet)</translation>
    </message>
</context>
<context>
    <name>Colonne</name>
    <message>
        <source>Taglia %1</source>
        <translation>Size %1</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>N. modello</source>
        <translation>Model no.</translation>
    </message>
    <message>
        <source>Variante</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>Data variante</source>
        <translation>Variant date</translation>
    </message>
    <message>
        <source>Cod. cliente</source>
        <translation>Customer code</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Lavorazione</source>
        <translation>Construction</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Forma</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Tacco</source>
        <translation>Heel</translation>
    </message>
    <message>
        <source>Plato</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Stagione</source>
        <translation>Season</translation>
    </message>
    <message>
        <source>Taglia operativa</source>
        <translation>Base size</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Modo lavorazione</source>
        <translation>Construction method</translation>
    </message>
    <message>
        <source>Modello</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Linea</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Set opzioni</source>
        <translation>Options set</translation>
    </message>
    <message>
        <source>Set preferenze</source>
        <translation>Preferences set</translation>
    </message>
    <message>
        <source>Industrializzatore</source>
        <translation>Production engineer</translation>
    </message>
    <message>
        <source>Prototipo</source>
        <translation>Prototype</translation>
    </message>
    <message>
        <source>Conferma prototipo</source>
        <translation>Prototype confirmed</translation>
    </message>
    <message>
        <source>Campione</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Conferma campione</source>
        <translation>Sample confirmed</translation>
    </message>
    <message>
        <source>Sfilata</source>
        <translation>Fashion show</translation>
    </message>
    <message>
        <source>Conferma sfilata</source>
        <translation>Fashion show confirmed</translation>
    </message>
    <message>
        <source>Testa di serie</source>
        <translation>Head of series</translation>
    </message>
    <message>
        <source>Conferma testa di serie</source>
        <translation>Head of series confirmed</translation>
    </message>
    <message>
        <source>Conferma produzione</source>
        <translation>Production confirmed</translation>
    </message>
    <message>
        <source>Note varie</source>
        <translation>Other notes</translation>
    </message>
    <message>
        <source>Note cuoio</source>
        <translation>Leather notes</translation>
    </message>
    <message>
        <source>Note campionario</source>
        <translation>Sample range notes</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Cartella file</source>
        <translation>File folder</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>QR code</translation>
    </message>
    <message>
        <source>Etichetta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Tipo dettaglio</source>
        <translation>Detail type</translation>
    </message>
    <message>
        <source>N. opzione</source>
        <translation>Option no.</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>N. preferenza</source>
        <translation>Preference no.</translation>
    </message>
    <message>
        <source>Annotazione</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>Confronto</name>
    <message>
        <source>Scheda</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Opzioni di lavorazione</source>
        <translation>Construction options</translation>
    </message>
    <message>
        <source>Preferenze componenti</source>
        <translation>Component preferences</translation>
    </message>
    <message>
        <source>Annotazioni</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Riferimenti ai file</source>
        <translation>File references</translation>
    </message>
</context>
<context>
    <name>ConversioneValori</name>
    <message>
        <source>Conversione non valida per %1: %2</source>
        <translation>Invalid conversion for %1: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un numero</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è una data</source>
        <translation>&quot;%1&quot; is not a date</translation>
    </message>
</context>
<context>
    <name>DBConnection</name>
    <message>
        <source>Effettuata creazione data base</source>
        <translation>Database created</translation>
    </message>
    <message>
        <source>Attenzione: il disco con gli archivi è stato condiviso in rete con un nome - </source>
        <translation>Warning: the disk holding the archives is shared on the network under a name - </translation>
    </message>
    <message>
        <source> - e non con la lettera che lo identifica. Si consiglia di correggere la condivisione oppure </source>
        <translation> - and not under its drive letter. Correct the share, or </translation>
    </message>
    <message>
        <source>di correggere manualmente la sezione Percorso Nel Server nel file Dati.ini accanto al database</source>
        <translation>correct the &quot;Percorso Nel Server&quot; entry by hand in the Dati.ini file beside the database</translation>
    </message>
    <message>
        <source>Inserire il nome del computer e la lettera della sua<byte value="xd"/>
unità disco dove risulta ospitato (o sarà ospitato) il database</source>
        <translation>Enter the name of the computer and the letter of its<byte value="xd"/>
disk drive where the database is (or will be) kept</translation>
    </message>
    <message>
        <source>Errore: nonostante le configurazioni, il particolare percorso di rete sta rendendo impossibile l&apos;attivazione del database</source>
        <translation>Error: despite the settings, this network path makes it impossible to open the database</translation>
    </message>
    <message>
        <source>Apertura / creazione del database non riuscita!</source>
        <translation>The database could not be opened or created!</translation>
    </message>
    <message>
        <source>Riferimenti file .ini incompleti (specificare &quot;Lettera Disco Server&quot; o &quot;PercorsoDatabase&quot;)</source>
        <translation>Incomplete .ini file references (give &quot;Lettera Disco Server&quot; or &quot;PercorsoDatabase&quot;)</translation>
    </message>
    <message>
        <source>Non trovato dati.ini</source>
        <translation>dati.ini not found</translation>
    </message>
</context>
<context>
    <name>DataBreve</name>
    <message>
        <source>&apos;%1&apos; non è una data valida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
</context>
<context>
    <name>DataObject</name>
    <message>
        <source>Conversione di tipo non valida</source>
        <translation>Invalid type conversion</translation>
    </message>
</context>
<context>
    <name>DbHelpers</name>
    <message>
        <source>Nome di generatore non valido: %1</source>
        <translation>Invalid generator name: %1</translation>
    </message>
    <message>
        <source>Il database non dà nuovi identificatori per %1 (la procedura %2 non lo serve): l&apos;amministratore esegua &quot;zelm-provision CARTELLA --aggiorna&quot;.</source>
        <translation>The database gives no new identifiers for %1 (procedure %2 does not serve it): the administrator should run &quot;zelm-provision FOLDER --aggiorna&quot;.</translation>
    </message>
    <message>
        <source>Il testo da cercare è troppo lungo: al massimo %1 caratteri</source>
        <translation>The search text is too long: %1 characters at most</translation>
    </message>
</context>
<context>
    <name>EDatabaseError</name>
    <message>
        <source>Connessione all&apos;archivio interrotta: il server non risponde o è stato riavviato. Riprovare: il programma si ricollega da sé.</source>
        <translation>Connection to the archive lost: the server does not answer or has been restarted. Try again: the program reconnects by itself.</translation>
    </message>
    <message>
        <source>Record occupato da un altro utente</source>
        <translation>Record in use by another user</translation>
    </message>
    <message>
        <source>Connessione all&apos;archivio interrotta</source>
        <translation>Connection to the archive lost</translation>
    </message>
    <message>
        <source>Un valore è più lungo di quanto il campo dell&apos;archivio possa contenere</source>
        <translation>A value is longer than the archive&apos;s field can hold</translation>
    </message>
    <message>
        <source>Valore già presente nell&apos;archivio</source>
        <translation>Value already present in the archive</translation>
    </message>
    <message>
        <source>Archivio non trovato</source>
        <translation>Archive not found</translation>
    </message>
    <message>
        <source>Utente o password dell&apos;archivio non accettati</source>
        <translation>The archive&apos;s user or password was not accepted</translation>
    </message>
    <message>
        <source>Operazione non permessa all&apos;utente dell&apos;archivio di questa postazione: rivolgersi all&apos;amministratore del sito</source>
        <translation>Operation not allowed to this workstation&apos;s archive user: ask the site&apos;s administrator</translation>
    </message>
    <message>
        <source>Errore dell&apos;archivio (codice %1)</source>
        <translation>Archive error (code %1)</translation>
    </message>
</context>
<context>
    <name>FileAccess</name>
    <message>
        <source>Il file è bloccato da un altro processo</source>
        <translation>The file is locked by another process</translation>
    </message>
    <message>
        <source>Il file è aperto in LibreOffice</source>
        <translation>The file is open in LibreOffice</translation>
    </message>
</context>
<context>
    <name>OfficeSuite</name>
    <message>
        <source>Impossibile avviare LibreOffice</source>
        <translation>LibreOffice cannot be started</translation>
    </message>
    <message>
        <source>Impossibile preparare il profilo di LibreOffice: </source>
        <translation>LibreOffice&apos;s profile cannot be prepared: </translation>
    </message>
    <message>
        <source>LibreOffice si è chiuso all&apos;avvio (codice %1)</source>
        <translation>LibreOffice closed as it started (code %1)</translation>
    </message>
    <message>
        <source>LibreOffice non risponde all&apos;avvio</source>
        <translation>LibreOffice does not answer as it starts</translation>
    </message>
</context>
<context>
    <name>Processo</name>
    <message>
        <source>Errore indefinito durante l&apos;esecuzione di %1</source>
        <translation>Undefined error while running %1</translation>
    </message>
</context>
<context>
    <name>Ricerche</name>
    <message>
        <source>Ricerche non disponibili</source>
        <translation>Searches not available</translation>
    </message>
</context>
<context>
    <name>Schema</name>
    <message>
        <source>Il database %1 è alla versione %2, più recente di quella che questo programma conosce (%3): occorre aggiornare il pacchetto zelm.</source>
        <translation>The database %1 is at version %2, newer than this program knows (%3): the zelm package must be upgraded.</translation>
    </message>
    <message>
        <source>Il passo %1 (%2) non è riuscito: %3. Il database è rimasto alla versione %4; corretta la causa, l&apos;aggiornamento riprende da qui.</source>
        <translation>Step %1 (%2) failed: %3. The database stayed at version %4; once the cause is mended, the upgrade goes on from here.</translation>
    </message>
    <message>
        <source>L&apos;archivio è alla versione %1, più recente di quella che questo programma conosce (%2): occorre aggiornare il pacchetto zelm su questa postazione.</source>
        <translation>The archive is at version %1, newer than this program knows (%2): the zelm package must be upgraded on this workstation.</translation>
    </message>
    <message>
        <source>L&apos;archivio è alla versione %1, questo programma richiede la %2: l&apos;amministratore lo aggiorni sul server con &quot;zelm-provision CARTELLA --server HOST/PORTA: --alias --aggiorna&quot; (o &quot;site-server.sh&quot;).</source>
        <translation>The archive is at version %1, this program needs %2: the administrator should upgrade it on the server with &quot;zelm-provision FOLDER --server HOST/PORT: --alias --aggiorna&quot; (or &quot;site-server.sh&quot;).</translation>
    </message>
    <message>
        <source>L&apos;archivio è stato aggiornato dalla versione %1 alla %2; la copia di prima è %3.</source>
        <translation>The archive was upgraded from version %1 to %2; the copy from before is %3.</translation>
    </message>
</context>
<context>
    <name>SlotGuard</name>
    <message>
        <source>Errore imprevisto</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>eccezione sconosciuta</source>
        <translation>unknown exception</translation>
    </message>
</context>
<context>
    <name>Spreadsheet</name>
    <message>
        <source>Documento non aperto: </source>
        <translation>Document not opened: </translation>
    </message>
    <message>
        <source>Il documento non è un foglio di calcolo: </source>
        <translation>The document is not a spreadsheet: </translation>
    </message>
</context>
<context>
    <name>StZavoGridForm</name>
    <message>
        <source>Tronca testi che eccedono i bordi in griglia</source>
        <translation>Cut texts that overflow the grid cells</translation>
    </message>
</context>
<context>
    <name>StoricoDataAccess</name>
    <message>
        <source>Questo archivio non ha lo storico delle schede: l&apos;amministratore lo aggiunge con zelm-provision CARTELLA --aggiorna.</source>
        <translation>This archive has no sheet history: the administrator adds it with zelm-provision FOLDER --aggiorna.</translation>
    </message>
    <message>
        <source>La storia delle schede è spenta (la sua procedura o i suoi trigger mancano o sono disattivati)</source>
        <translation>The sheets&apos; history is off (its procedure or its triggers are missing or inactive)</translation>
    </message>
    <message>
        <source>impronta:</source>
        <translation>fingerprint:</translation>
    </message>
    <message>
        <source>La storia delle schede non segue più le tabelle delle schede (una colonna è stata aggiunta, cambiata o tolta, o i suoi trigger sono di una versione precedente)</source>
        <translation>The sheets&apos; history no longer follows the sheet tables (a column was added, changed or removed, or its triggers are from an earlier version)</translation>
    </message>
    <message>
        <source>Storico non valido: campo &quot;%1&quot;</source>
        <translation>Invalid history: field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>: l&apos;amministratore la rimette con zelm-provision CARTELLA --aggiorna.</source>
        <translation>: the administrator puts it back with zelm-provision FOLDER --aggiorna.</translation>
    </message>
</context>
<context>
    <name>TAvZavoGrForm</name>
    <message>
        <source>Avviso</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>TBraskoIn2Form</name>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TCalendarioVista</name>
    <message>
        <source>Nessuna scheda nell&apos;elenco</source>
        <translation>No sheet in the list</translation>
    </message>
</context>
<context>
    <name>TDravikFacade</name>
    <message>
        <source>Utility &quot;%1&quot; non trovata</source>
        <translation>Utility &quot;%1&quot; not found</translation>
    </message>
</context>
<context>
    <name>TExportExcelScheda</name>
    <message>
        <source>File &quot;%1&quot; già presente</source>
        <translation>File &quot;%1&quot; already exists</translation>
    </message>
    <message>
        <source>Impossibile accedere al file &quot;%1&quot;.<byte value="xd"/>
Probabilmente è già aperto da un altro utente o applicazione<byte value="xd"/>
</source>
        <translation>Cannot open the file &quot;%1&quot;.<byte value="xd"/>
It is probably open in another user&apos;s session or program<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Directory &quot;%1&quot; non trovata</source>
        <translation>Folder &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Nessuna scheda da esportare</source>
        <translation>No sheet to export</translation>
    </message>
    <message>
        <source>Cartella temporanea non creata: %1</source>
        <translation>Temporary folder not created: %1</translation>
    </message>
    <message>
        <source>CLIENTE</source>
        <translation>CUSTOMER</translation>
    </message>
    <message>
        <source>LAVORAZIONE</source>
        <translation>CONSTRUCTION</translation>
    </message>
    <message>
        <source>CODICE</source>
        <translation>CODE</translation>
    </message>
    <message>
        <source>FORMA</source>
        <translation>LAST</translation>
    </message>
    <message>
        <source>TACCO</source>
        <translation>HEEL</translation>
    </message>
    <message>
        <source>PLATO</source>
        <translation>PLATFORM</translation>
    </message>
    <message>
        <source>DATA</source>
        <translation>DATE</translation>
    </message>
    <message>
        <source>STAGIONE</source>
        <translation>SEASON</translation>
    </message>
    <message>
        <source>TAGLIE</source>
        <translation>SIZES</translation>
    </message>
    <message>
        <source>TIPO</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>LAVORAZ.</source>
        <translation>CONSTR.</translation>
    </message>
    <message>
        <source>MODELLO.</source>
        <translation>MODEL</translation>
    </message>
    <message>
        <source>LINEA</source>
        <translation>LINE</translation>
    </message>
    <message>
        <source>INDUSTRIALIZZATORE</source>
        <translation>PROD. ENGINEER</translation>
    </message>
    <message>
        <source>SCHEDA</source>
        <translation>SHEET</translation>
    </message>
    <message>
        <source>SUOLA</source>
        <translation>SOLE</translation>
    </message>
    <message>
        <source>FABBRICANTE</source>
        <translation>MANUFACTURER</translation>
    </message>
    <message>
        <source>VARIE</source>
        <translation>OTHER</translation>
    </message>
    <message>
        <source>CUOIO</source>
        <translation>LEATHER</translation>
    </message>
    <message>
        <source>CAMP.</source>
        <translation>SAMPLES</translation>
    </message>
</context>
<context>
    <name>TFieldControlZelmModel</name>
    <message>
        <source>Campo %1 in sola lettura</source>
        <translation>Field %1 is read-only</translation>
    </message>
</context>
<context>
    <name>TFormBase</name>
    <message>
        <source>Posizione della finestra non letta:<byte value="xd"/>
</source>
        <translation>Window position not read:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Operazione fallita<byte value="xd"/>
</source>
        <translation>Operation failed<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>TFormCalendario</name>
    <message numerus="yes">
        <source>%n schede</source>
        <translation>
            <numerusform>%n sheet</numerusform>
            <numerusform>%n sheets</numerusform>
        </translation>
    </message>
    <message>
        <source>Impossibile avviare la stampa</source>
        <translation>Printing cannot start</translation>
    </message>
    <message>
        <source>Pagina 9999 di 9999</source>
        <translation>Page 9999 of 9999</translation>
    </message>
    <message>
        <source>Stampato il %1</source>
        <translation>Printed on %1</translation>
    </message>
    <message>
        <source>Impossibile aggiungere una pagina alla stampa</source>
        <translation>A page cannot be added to the print</translation>
    </message>
    <message>
        <source>Calendario delle schede - %1 - %2</source>
        <translation>Sheets calendar - %1 - %2</translation>
    </message>
    <message>
        <source>dal %1 al %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>%1 confermate</source>
        <translation>%1 confirmed</translation>
    </message>
    <message>
        <source>%1 in ritardo</source>
        <translation>%1 late</translation>
    </message>
    <message>
        <source>, %1 da venire</source>
        <translation>, %1 to come</translation>
    </message>
    <message>
        <source>Pagina %1 di %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Calendario delle schede</source>
        <translation>Sheets calendar</translation>
    </message>
    <message>
        <source>Anteprima - Calendario delle schede</source>
        <translation>Preview - Sheets calendar</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;</source>
        <translation>Cannot write the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Schede modelli</source>
        <translation>Model sheets</translation>
    </message>
    <message>
        <source>Salva il calendario in PDF</source>
        <translation>Save the calendar as PDF</translation>
    </message>
    <message>
        <source>calendario.pdf</source>
        <translation>calendar.pdf</translation>
    </message>
    <message>
        <source>PDF (*.pdf)|*.pdf</source>
        <translation>PDF (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>Calendario salvato in &quot;%1&quot;</source>
        <translation>Calendar saved in &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&amp;Oggi</source>
        <translation>&amp;Today</translation>
    </message>
    <message>
        <source>Porta in vista il giorno di oggi</source>
        <translation>Bring today into view</translation>
    </message>
    <message>
        <source>Ingrandisci (tasto + o Ctrl+rotellina)</source>
        <translation>Zoom in (+ key or Ctrl+wheel)</translation>
    </message>
    <message>
        <source>Riduci (tasto − o Ctrl+rotellina)</source>
        <translation>Zoom out (− key or Ctrl+wheel)</translation>
    </message>
    <message>
        <source>C&amp;arta:</source>
        <translation>P&amp;aper:</translation>
    </message>
    <message>
        <source>&amp;Stampa</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Salva il calendario in un file PDF</source>
        <translation>Save the calendar as a PDF file</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Chiudi (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; lette finora, lettura in corso…</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; read so far, reading…</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; - oggi %2</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; - today %2</translation>
    </message>
</context>
<context>
    <name>TFormConfronto</name>
    <message>
        <source>solo a sinistra</source>
        <translation>left only</translation>
    </message>
    <message>
        <source>solo a destra</source>
        <translation>right only</translation>
    </message>
    <message>
        <source>Sezione</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>A sinistra</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>A destra</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Differenza</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Confronto</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Confronto: %1 / %2</source>
        <translation>Comparison: %1 / %2</translation>
    </message>
    <message>
        <source> (segue)</source>
        <translation> (continued)</translation>
    </message>
    <message>
        <source>Esporta il confronto in Excel</source>
        <translation>Export the comparison to Excel</translation>
    </message>
    <message>
        <source>Excel (*.xlsx)|*.xlsx</source>
        <translation>Excel (*.xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Esportate %1 righe in &quot;%2&quot;</source>
        <translation>%1 rows exported to &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&lt;b&gt;A sinistra&lt;/b&gt;: %1 &amp;nbsp;&amp;nbsp; &lt;b&gt;A destra&lt;/b&gt;: %2</source>
        <translation>&lt;b&gt;Left&lt;/b&gt;: %1 &amp;nbsp;&amp;nbsp; &lt;b&gt;Right&lt;/b&gt;: %2</translation>
    </message>
    <message>
        <source>Confronta - %1 / %2</source>
        <translation>Compare - %1 / %2</translation>
    </message>
    <message>
        <source>Solo &amp;differenze</source>
        <translation>Only &amp;differences</translation>
    </message>
    <message>
        <source>&amp;Precedente</source>
        <translation>&amp;Previous</translation>
    </message>
    <message>
        <source>Differenza precedente (Maiusc+F3)</source>
        <translation>Previous difference (Shift+F3)</translation>
    </message>
    <message>
        <source>&amp;Successiva</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Differenza successiva (F3)</source>
        <translation>Next difference (F3)</translation>
    </message>
    <message>
        <source>S&amp;tampa…</source>
        <translation>P&amp;rint…</translation>
    </message>
    <message>
        <source>Anteprima di stampa: stampa o PDF</source>
        <translation>Print preview: print or PDF</translation>
    </message>
    <message>
        <source>&amp;Excel…</source>
        <translation>&amp;Excel…</translation>
    </message>
    <message>
        <source>Esporta in Excel (.xlsx)</source>
        <translation>Export to Excel (.xlsx)</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Chiude (Esc)</source>
        <translation>Closes (Esc)</translation>
    </message>
    <message>
        <source>Nessuna differenza</source>
        <translation>No differences</translation>
    </message>
    <message numerus="yes">
        <source>%n differenze</source>
        <translation>
            <numerusform>%n difference</numerusform>
            <numerusform>%n differences</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormSchedeEliminate</name>
    <message>
        <source>Nessuna scheda eliminata selezionata</source>
        <translation>No deleted sheet selected</translation>
    </message>
    <message>
        <source>Ripristinare la scheda %1?</source>
        <translation>Restore sheet %1?</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>By</translation>
    </message>
    <message>
        <source>Schede eliminate</source>
        <translation>Deleted sheets</translation>
    </message>
    <message>
        <source>&amp;Ripristina</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>Riporta la scheda com&apos;era, con i suoi dettagli, opzioni, preferenze e annotazioni</source>
        <translation>Brings the sheet back as it was, with its details, options, preferences and notes</translation>
    </message>
    <message>
        <source>L&apos;utente ha accesso in sola lettura</source>
        <translation>The user has read-only access</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Eliminata il</source>
        <translation>Deleted on</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Modello</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Variante</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>TFormStoricoScheda</name>
    <message>
        <source>Storico della scheda %1 variante %2</source>
        <translation>History of sheet %1 variant %2</translation>
    </message>
    <message>
        <source>Solo i campi che contengono questo testo</source>
        <translation>Only the fields that contain this text</translation>
    </message>
    <message>
        <source>Solo gli utenti che contengono questo testo</source>
        <translation>Only the users that contain this text</translation>
    </message>
    <message>
        <source>&amp;Campo</source>
        <translation>&amp;Field</translation>
    </message>
    <message>
        <source>&amp;Utente</source>
        <translation>&amp;User</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Data e ora</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Postazione</source>
        <translation>Workstation</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Operazione</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>N. oggetto</source>
        <translation>Object no.</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Colonna</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Valore prima</source>
        <translation>Value before</translation>
    </message>
    <message>
        <source>Valore dopo</source>
        <translation>Value after</translation>
    </message>
    <message>
        <source>N. riga</source>
        <translation>Row no.</translation>
    </message>
</context>
<context>
    <name>TFormVisoreFoto</name>
    <message>
        <source>Scegli una foto - %1</source>
        <translation>Choose a photo - %1</translation>
    </message>
    <message>
        <source>Foto - %1</source>
        <translation>Photos - %1</translation>
    </message>
    <message>
        <source>Caricamento…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>Nessuna foto per il modello %1</source>
        <translation>No photos for model %1</translation>
    </message>
    <message>
        <source>Invio o doppio clic: sceglie la foto</source>
        <translation>Enter or double click: chooses the photo</translation>
    </message>
    <message>
        <source>Frecce: foto precedente e successiva</source>
        <translation>Arrows: previous and next photo</translation>
    </message>
    <message>
        <source>Adatta</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Adatta alla finestra (0)</source>
        <translation>Fit to window (0)</translation>
    </message>
    <message>
        <source>Ingrandisci (+)</source>
        <translation>Zoom in (+)</translation>
    </message>
    <message>
        <source>Riduci (−)</source>
        <translation>Zoom out (−)</translation>
    </message>
    <message>
        <source>&amp;Scegli</source>
        <translation>&amp;Choose</translation>
    </message>
    <message>
        <source>Sceglie la foto (Invio)</source>
        <translation>Chooses the photo (Enter)</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Chiude (Esc)</source>
        <translation>Closes (Esc)</translation>
    </message>
</context>
<context>
    <name>TFormZelmCreaArt</name>
    <message>
        <source>Creazione articoli - Ditta: %1 - Utente: %2</source>
        <translation>Item creation - Company: %1 - User: %2</translation>
    </message>
    <message>
        <source>Selez. modello</source>
        <translation>Choose model</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>ID Model:</source>
        <translation>Model ID:</translation>
    </message>
    <message>
        <source>Variante:</source>
        <translation>Variant:</translation>
    </message>
    <message>
        <source>Lavorazione</source>
        <translation>Construction</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Forma</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Tacco</source>
        <translation>Heel</translation>
    </message>
    <message>
        <source>Plato</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Codice articolo</source>
        <translation>Item code</translation>
    </message>
    <message>
        <source>Fondo / Descrizione</source>
        <translation>Outsole / Description</translation>
    </message>
    <message>
        <source>Numerata operativa</source>
        <translation>Size range</translation>
    </message>
    <message>
        <source>Lissa / Colore</source>
        <translation>Colourway / Colour</translation>
    </message>
    <message>
        <source>Verifica</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Operazione non consentita<byte value="xd"/>
</source>
        <translation>Operation not allowed<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Effettuare la creazione dell&apos;articolo nelle varie taglie previste dalla numerata operativa?</source>
        <translation>Create the item in every size of the size range?</translation>
    </message>
    <message>
        <source>Creazione</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Operazione fallita<byte value="xd"/>
</source>
        <translation>Operation failed<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Operazione effettuata</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Crea</source>
        <translation>Create</translation>
    </message>
</context>
<context>
    <name>TFormZelmModel</name>
    <message>
        <source>Schede modelli - Ditta: %1 - Utente: %2</source>
        <translation>Model sheets - Company: %1 - User: %2</translation>
    </message>
    <message>
        <source>Per chiudere la finestra è necessario chiudere prima la scheda</source>
        <translation>Close the sheet before closing the window</translation>
    </message>
    <message>
        <source>Operazione non consentita<byte value="xd"/>
</source>
        <translation>Operation not allowed<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Operazione fallita<byte value="xd"/>
</source>
        <translation>Operation failed<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Attenzione:<byte value="xd"/>
</source>
        <translation>Warning:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Creare una nuova variante?</source>
        <translation>Create a new variant?</translation>
    </message>
    <message>
        <source>Continuare?</source>
        <translation>Continue?</translation>
    </message>
    <message>
        <source>Eliminare la scheda corrente?</source>
        <translation>Delete the current sheet?</translation>
    </message>
    <message>
        <source>Scheda %1 ripristinata</source>
        <translation>Sheet %1 restored</translation>
    </message>
    <message>
        <source>
Non più presenti nell&apos;archivio, quindi non ripristinati: %1</source>
        <translation>
No longer in the archive, so not restored: %1</translation>
    </message>
    <message>
        <source>La scheda %1 non è più nell&apos;elenco</source>
        <translation>Sheet %1 is no longer in the list</translation>
    </message>
    <message>
        <source>Una scheda è già aperta: chiuderla prima di aprirne un&apos;altra</source>
        <translation>A sheet is already open: close it before opening another</translation>
    </message>
    <message>
        <source>A sinistra la scheda come è sulla maschera, modifiche non ancora salvate comprese</source>
        <translation>On the left the sheet as it is on screen, unsaved changes included</translation>
    </message>
    <message>
        <source>Com&apos;era il…</source>
        <translation>As it was on…</translation>
    </message>
    <message>
        <source>Com&apos;era il %1</source>
        <translation>As it was on %1</translation>
    </message>
    <message>
        <source>Ora (ad esempio 14:30; vuota: a fine giornata)</source>
        <translation>Time (for example 14:30; empty: end of the day)</translation>
    </message>
    <message>
        <source>Ora non valida: &quot;%1&quot; (scrivere ad esempio 14:30)</source>
        <translation>Invalid time: &quot;%1&quot; (write for example 14:30)</translation>
    </message>
    <message>
        <source>Scheda %1 com&apos;era il %2</source>
        <translation>Sheet %1 as it was on %2</translation>
    </message>
    <message>
        <source>Scheda %1 ora</source>
        <translation>Sheet %1 now</translation>
    </message>
    <message>
        <source>La storia di questa scheda inizia il %1: a sinistra la scheda com&apos;era allora</source>
        <translation>This sheet&apos;s history starts on %1: on the left the sheet as it was then</translation>
    </message>
    <message>
        <source>A destra la scheda come è sulla maschera, modifiche non ancora salvate comprese</source>
        <translation>On the right the sheet as it is on screen, unsaved changes included</translation>
    </message>
    <message>
        <source>Rilasciare comunque la scheda (%1)?</source>
        <translation>Release the sheet anyway (%1)?</translation>
    </message>
    <message>
        <source>Rilasciare la scheda (%1)?</source>
        <translation>Release the sheet (%1)?</translation>
    </message>
    <message>
        <source>Vuoi sospendere irrevocabilmente la scheda corrente?</source>
        <translation>Suspend the current sheet for good?</translation>
    </message>
    <message>
        <source>Esportare comunque la scheda?</source>
        <translation>Export the sheet anyway?</translation>
    </message>
    <message>
        <source>Export XLS</source>
        <translation>Export XLS</translation>
    </message>
    <message>
        <source>Excel 97 (*.xls)|*.xls|Excel (*.xlsx)|*.xlsx|PDF (*.pdf)|*.pdf|Tutti i file (*.*)|*.*</source>
        <translation>Excel 97 (*.xls)|*.xls|Excel (*.xlsx)|*.xlsx|PDF (*.pdf)|*.pdf|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Immagine del QR code non creata</source>
        <translation>QR code picture not created</translation>
    </message>
    <message>
        <source>Export in corso</source>
        <translation>Exporting</translation>
    </message>
    <message>
        <source>Operazione completata</source>
        <translation>Operation completed</translation>
    </message>
    <message>
        <source>produzione</source>
        <translation>production</translation>
    </message>
    <message>
        <source>campione</source>
        <translation>sample</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Scheda</source>
        <translation>Sheet</translation>
    </message>
</context>
<context>
    <name>TFormZelmModelFileWrite</name>
    <message>
        <source>Cerca file</source>
        <translation>Find file</translation>
    </message>
    <message>
        <source>File Excel (*.xls;*.xlsx)|*.xls;*.xlsx|Tutti i file (*.*)|*.*</source>
        <translation>Excel files (*.xls;*.xlsx)|*.xls;*.xlsx|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Riferimenti file</source>
        <translation>File references</translation>
    </message>
    <message>
        <source>Percorso</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Cerca</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Seleziona file</source>
        <translation>Choose file</translation>
    </message>
</context>
<context>
    <name>TFormZelmModelStoWrite</name>
    <message>
        <source>Inserire un&apos;annotazione</source>
        <translation>Enter a note</translation>
    </message>
    <message>
        <source>Selezione data annotazione</source>
        <translation>Note date</translation>
    </message>
    <message>
        <source>Annotazione</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>&amp;Tipo</source>
        <translation>&amp;Type</translation>
    </message>
    <message>
        <source>&amp;Data</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>A&amp;nnotazione</source>
        <translation>&amp;Note</translation>
    </message>
</context>
<context>
    <name>TFrameZelmModelDett</name>
    <message>
        <source>Taglia operativa non impostata</source>
        <translation>Base size not set</translation>
    </message>
    <message>
        <source>Nessun dettaglio</source>
        <translation>No details</translation>
    </message>
    <message>
        <source>Selezione taglia operativa</source>
        <translation>Choose base size</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Rimuovere la taglia operativa?</source>
        <translation>Remove the base size?</translation>
    </message>
    <message>
        <source>Rimuovere la taglia operativa e tutti i dettagli?</source>
        <translation>Remove the base size and every detail?</translation>
    </message>
    <message>
        <source>Nuovo dettaglio</source>
        <translation>New detail</translation>
    </message>
    <message>
        <source>Tipo dettaglio obbligatorio</source>
        <translation>Detail type required</translation>
    </message>
    <message>
        <source>Tipo dettaglio &quot;%1&quot; già usato</source>
        <translation>Detail type &quot;%1&quot; already used</translation>
    </message>
    <message>
        <source>Nessun dettaglio selezionato</source>
        <translation>No detail selected</translation>
    </message>
    <message>
        <source>Eliminare il dettaglio selezionato?</source>
        <translation>Delete the selected detail?</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Taglia operativa</source>
        <translation>Base size</translation>
    </message>
    <message>
        <source>Imposta taglia operativa</source>
        <translation>Set base size</translation>
    </message>
    <message>
        <source>Rimuovi taglia operativa</source>
        <translation>Remove base size</translation>
    </message>
    <message>
        <source>Elimina dettaglio</source>
        <translation>Delete detail</translation>
    </message>
</context>
<context>
    <name>TFrameZelmModelRicerca</name>
    <message>
        <source>&amp;Nuovo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Nuova scheda</source>
        <translation>New sheet</translation>
    </message>
    <message>
        <source>&amp;Duplica</source>
        <translation>&amp;Duplicate</translation>
    </message>
    <message>
        <source>Duplica scheda</source>
        <translation>Duplicate sheet</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>De&amp;lete</translation>
    </message>
    <message>
        <source>M&amp;odifica</source>
        <translation>Ed&amp;it</translation>
    </message>
    <message>
        <source>Modifica scheda</source>
        <translation>Edit sheet</translation>
    </message>
    <message>
        <source>&amp;Sospendi</source>
        <translation>&amp;Suspend</translation>
    </message>
    <message>
        <source>Sospendi scheda</source>
        <translation>Suspend sheet</translation>
    </message>
    <message>
        <source>&amp;Mostra</source>
        <translation>Sho&amp;w</translation>
    </message>
    <message>
        <source>Mostra scheda</source>
        <translation>Show sheet</translation>
    </message>
    <message>
        <source>Con&amp;fronta</source>
        <translation>Com&amp;pare</translation>
    </message>
    <message>
        <source>La scheda della riga accanto a un&apos;altra, o le due righe selezionate (Ctrl+clic), le differenze segnate</source>
        <translation>The row&apos;s sheet beside another, or the two selected rows (Ctrl+click), differences marked</translation>
    </message>
    <message>
        <source>C&amp;alendario</source>
        <translation>C&amp;alendar</translation>
    </message>
    <message>
        <source>Le tappe delle schede dell&apos;elenco nel tempo: prototipo, campione, sfilata, testa di serie, produzione</source>
        <translation>The milestones of the list&apos;s sheets over time: prototype, sample, fashion show, head of series, production</translation>
    </message>
    <message>
        <source>Sc&amp;hede eliminate</source>
        <translation>Deleted s&amp;heets</translation>
    </message>
    <message>
        <source>Le schede eliminate, chi e quando; il loro ripristino</source>
        <translation>The deleted sheets, who and when; bringing them back</translation>
    </message>
    <message>
        <source>Es&amp;ci</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Chiudi la finestra</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Nessun record selezionato</source>
        <translation>No record selected</translation>
    </message>
    <message>
        <source>Nessuna scheda con il codice %1</source>
        <translation>No sheet with code %1</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Da:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Filtri</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Nascondi modelli sospesi</source>
        <translation>Hide suspended models</translation>
    </message>
    <message>
        <source>gg/mm/aaaa</source>
        <translation>dd/mm/yyyy</translation>
    </message>
    <message>
        <source>Ricerca cliente</source>
        <translation>Find customer</translation>
    </message>
    <message>
        <source>Seleziona data inizio</source>
        <translation>Choose start date</translation>
    </message>
    <message>
        <source>Seleziona data fine</source>
        <translation>Choose end date</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Lavorazione</source>
        <translation>Construction</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Forma</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Tacco</source>
        <translation>Heel</translation>
    </message>
    <message>
        <source>Plato</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>Selezione data inizio</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Selezione data fine</source>
        <translation>End date</translation>
    </message>
    <message>
        <source> (Invio)</source>
        <translation> (Enter)</translation>
    </message>
</context>
<context>
    <name>TFrameZelmModelScheda</name>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Modifica scheda</source>
        <translation>Edit sheet</translation>
    </message>
    <message>
        <source>&amp;Salva</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salva modifiche</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Annulla modifiche</source>
        <translation>Cancel changes</translation>
    </message>
    <message>
        <source>Rilascia &amp;C.</source>
        <translation>&amp;Release S.</translation>
    </message>
    <message>
        <source>Rilascia scheda campione</source>
        <translation>Release sample sheet</translation>
    </message>
    <message>
        <source>Rilascia &amp;P.</source>
        <translation>Release &amp;P.</translation>
    </message>
    <message>
        <source>Rilascia scheda produzione</source>
        <translation>Release production sheet</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Esporta file Excel</source>
        <translation>Export Excel file</translation>
    </message>
    <message>
        <source>S&amp;torico</source>
        <translation>His&amp;tory</translation>
    </message>
    <message>
        <source>Chi ha cambiato la scheda, che cosa e quando</source>
        <translation>Who changed the sheet, what and when</translation>
    </message>
    <message>
        <source>Con&amp;fronta</source>
        <translation>Co&amp;mpare</translation>
    </message>
    <message>
        <source>Questa scheda accanto a un&apos;altra, le differenze segnate</source>
        <translation>This sheet beside another, differences marked</translation>
    </message>
    <message>
        <source>Com&apos;era &amp;il…</source>
        <translation>As it &amp;was…</translation>
    </message>
    <message>
        <source>Questa scheda ora e com&apos;era in una data e ora scelte</source>
        <translation>This sheet now and as it was at a chosen date and time</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Chiudi scheda</source>
        <translation>Close sheet</translation>
    </message>
    <message>
        <source>Selezione data </source>
        <translation>Date of </translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Selezione data conferma </source>
        <translation>Confirmation date of </translation>
    </message>
    <message>
        <source> (Ctrl+S)</source>
        <translation> (Ctrl+S)</translation>
    </message>
    <message>
        <source>Non disponibile: </source>
        <translation>Not available: </translation>
    </message>
    <message>
        <source>Nessun riferimento file</source>
        <translation>No file reference</translation>
    </message>
    <message>
        <source>Percorso non trovato.</source>
        <translation>Path not found.</translation>
    </message>
    <message>
        <source>File non trovato.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Accesso negato.</source>
        <translation>Access denied.</translation>
    </message>
    <message>
        <source>Nessuna applicazione associata a questo tipo di file.</source>
        <translation>No application is associated with this kind of file.</translation>
    </message>
    <message>
        <source>QRCode non valorizzato</source>
        <translation>QR code not set</translation>
    </message>
    <message>
        <source>Operazione non consentita<byte value="xd"/>
</source>
        <translation>Operation not allowed<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Operazione fallita<byte value="xd"/>
</source>
        <translation>Operation failed<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Camp.</source>
        <translation>Sample r.</translation>
    </message>
    <message>
        <source>Lingua della scheda esportata e stampata</source>
        <translation>Language of the exported and printed sheet</translation>
    </message>
    <message>
        <source>Lingua della scheda</source>
        <translation>Sheet language</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Modifica riferimenti file</source>
        <translation>Edit file references</translation>
    </message>
    <message>
        <source>ID Model:</source>
        <translation>Model ID:</translation>
    </message>
    <message>
        <source>Variante:</source>
        <translation>Variant:</translation>
    </message>
    <message>
        <source>Ricerca cliente</source>
        <translation>Find customer</translation>
    </message>
    <message>
        <source>Seleziona data</source>
        <translation>Choose date</translation>
    </message>
    <message>
        <source>Selezione data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Lavorazione</source>
        <translation>Construction</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Forma</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Tacco</source>
        <translation>Heel</translation>
    </message>
    <message>
        <source>Plato</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>Stagione</source>
        <translation>Season</translation>
    </message>
    <message>
        <source>Linea</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Industrializzatore</source>
        <translation>Production engineer</translation>
    </message>
    <message>
        <source>&amp;OrvoPhoto</source>
        <translation>&amp;OrvoPhoto</translation>
    </message>
    <message>
        <source>Visualizza foto collegate alla scheda</source>
        <translation>Show the sheet&apos;s photos</translation>
    </message>
    <message>
        <source>Status scheda</source>
        <translation>Sheet status</translation>
    </message>
    <message>
        <source>Lavoraz.</source>
        <translation>Constr.</translation>
    </message>
    <message>
        <source>Modello</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Varie</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Cuoio</source>
        <translation>Leather</translation>
    </message>
    <message>
        <source> (Esc)</source>
        <translation> (Esc)</translation>
    </message>
</context>
<context>
    <name>TFrameZelmModelSet</name>
    <message>
        <source>Set opzioni lavoraz.</source>
        <translation>Construction options set</translation>
    </message>
    <message>
        <source>opzioni lavorazioni</source>
        <translation>construction options</translation>
    </message>
    <message>
        <source>Set opzioni lavorazione non impostato</source>
        <translation>Construction options set not chosen</translation>
    </message>
    <message>
        <source>Set preferenze componenti</source>
        <translation>Component preferences set</translation>
    </message>
    <message>
        <source>preferenze componenti</source>
        <translation>component preferences</translation>
    </message>
    <message>
        <source>Set preferenze componenti non impostato</source>
        <translation>Component preferences set not chosen</translation>
    </message>
    <message>
        <source>Imposta</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Rimuovi</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Non è possibile cambiare set se sono state espresse delle %1</source>
        <translation>The set cannot change once %1 have been given</translation>
    </message>
    <message>
        <source>Selezione</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Rimuovere il set e tutte le %1?</source>
        <translation>Remove the set and all its %1?</translation>
    </message>
    <message>
        <source>Rimuovere il set %1?</source>
        <translation>Remove set %1?</translation>
    </message>
</context>
<context>
    <name>TFrameZelmModelSto</name>
    <message>
        <source>Nessuna annotazione</source>
        <translation>No notes</translation>
    </message>
    <message>
        <source>Nessuna annotazione selezionata</source>
        <translation>No note selected</translation>
    </message>
    <message>
        <source>Eliminare l&apos;annotazione selezionata?</source>
        <translation>Delete the selected note?</translation>
    </message>
    <message>
        <source>Annotazioni</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Nuova annotazione</source>
        <translation>New note</translation>
    </message>
    <message>
        <source>Elimina annotazione</source>
        <translation>Delete note</translation>
    </message>
    <message>
        <source>Modifica annotazione</source>
        <translation>Edit note</translation>
    </message>
</context>
<context>
    <name>THostLoader</name>
    <message>
        <source>Il file %1 non indica la cartella dell&apos;ospite (manca la riga folder=CARTELLA).</source>
        <translation>The file %1 does not name the host&apos;s folder (the line folder=FOLDER is missing).</translation>
    </message>
    <message>
        <source>Nessuna cartella dell&apos;ospite indicata. Indicarla con --folder CARTELLA, con la variabile ZELM_HOST_DIR o nel file %1 (riga folder=CARTELLA); una cartella nuova si prepara con: zelm-provision CARTELLA</source>
        <translation>No host folder given. Give it with --folder FOLDER, with the variable ZELM_HOST_DIR or in the file %1 (line folder=FOLDER); a new folder is prepared with: zelm-provision FOLDER</translation>
    </message>
    <message>
        <source>Funzione %1 non trovata nella libreria</source>
        <translation>Function %1 not found in the library</translation>
    </message>
</context>
<context>
    <name>TIBDatabase</name>
    <message>
        <source>Il carattere &quot;%1&quot; non è rappresentabile nel set di caratteri %2 del database</source>
        <translation>The character &quot;%1&quot; cannot be stored in the database&apos;s character set %2</translation>
    </message>
</context>
<context>
    <name>TIBSQL</name>
    <message>
        <source>Database non connesso</source>
        <translation>Database not connected</translation>
    </message>
    <message>
        <source>Transazione non attiva</source>
        <translation>Transaction not active</translation>
    </message>
    <message>
        <source>Parametri non riconosciuti nel testo SQL (%1 nominati, %2 attesi)</source>
        <translation>Parameters not recognised in the SQL text (%1 named, %2 expected)</translation>
    </message>
    <message>
        <source>Parametro %1 non trovato</source>
        <translation>Parameter %1 not found</translation>
    </message>
    <message>
        <source>Parametro %1 fuori intervallo</source>
        <translation>Parameter %1 out of range</translation>
    </message>
    <message>
        <source>Campo %1 non trovato</source>
        <translation>Field %1 not found</translation>
    </message>
    <message>
        <source>Campo %1 fuori intervallo</source>
        <translation>Field %1 out of range</translation>
    </message>
    <message>
        <source>Tipo di parametro non gestito (%1) per %2</source>
        <translation>Unsupported parameter type (%1) for %2</translation>
    </message>
</context>
<context>
    <name>TIBTransaction</name>
    <message>
        <source>Impossibile cambiare il database di una transazione attiva</source>
        <translation>Cannot change the database of an active transaction</translation>
    </message>
    <message>
        <source>Transazione già attiva</source>
        <translation>Transaction already active</translation>
    </message>
    <message>
        <source>Database non connesso</source>
        <translation>Database not connected</translation>
    </message>
    <message>
        <source>Parametro di transazione sconosciuto: %1</source>
        <translation>Unknown transaction parameter: %1</translation>
    </message>
    <message>
        <source>Transazione non attiva</source>
        <translation>Transaction not active</translation>
    </message>
</context>
<context>
    <name>TImpXlsHelvoForm</name>
    <message>
        <source>Acquisizione xls helvo - Ditta: %1 - Utente: %2</source>
        <translation>Helvo xls import - Company: %1 - User: %2</translation>
    </message>
    <message>
        <source>Data e ora</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Operatore</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Cartella</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Esito</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>File excel|*.*</source>
        <translation>Excel file|*.*</translation>
    </message>
    <message>
        <source>Seleziona una cartella</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Selezionare un file</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>Operazione completata</source>
        <translation>Operation completed</translation>
    </message>
    <message>
        <source>Selezionare un percorso</source>
        <translation>Choose a path</translation>
    </message>
    <message>
        <source>Il percorso specificato non è valido o non esiste.</source>
        <translation>The path given is not valid or does not exist.</translation>
    </message>
    <message>
        <source>Interrompi</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Importazione cartella</source>
        <translation>Folder import</translation>
    </message>
    <message>
        <source>File %1 di %2
%3</source>
        <translation>File %1 of %2
%3</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Importa un file</source>
        <translation>Import one file</translation>
    </message>
    <message>
        <source>Importa tutti i file di una cartella</source>
        <translation>Import every file of a folder</translation>
    </message>
    <message>
        <source>Importa</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Percorso</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Acquisisci foto quando presenti</source>
        <translation>Take in the photos when present</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Impossibile scrivere il file %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>Il valore di &quot;%1&quot; non può contenere un ritorno a capo</source>
        <translation>The value of &quot;%1&quot; cannot contain a line break</translation>
    </message>
    <message>
        <source>Il valore di &quot;%1&quot; contiene il carattere &quot;%2&quot;, che la codifica del file %3 non può contenere</source>
        <translation>The value of &quot;%1&quot; contains the character &quot;%2&quot;, which the encoding of the file %3 cannot hold</translation>
    </message>
</context>
<context>
    <name>TLumetraViewer</name>
    <message>
        <source>File %1 non trovato</source>
        <translation>File %1 not found</translation>
    </message>
    <message>
        <source>Impossibile stabilire la connessione allo USER.FDB parametrizzato in %1<byte value="xd"/>
</source>
        <translation>Cannot connect to the USER.FDB set in %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Errore di configurazione nello USER.FDB parametrizzato in %1<byte value="xd"/>
</source>
        <translation>Configuration error in the USER.FDB set in %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Codice Item non specificato</source>
        <translation>Item code not given</translation>
    </message>
    <message>
        <source>Errore durante la scrittura log chiamata a Viewer<byte value="xd"/>
</source>
        <translation>Error writing the log of the call to the viewer<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Immagine &quot;%1&quot; non trovata</source>
        <translation>Picture &quot;%1&quot; not found</translation>
    </message>
</context>
<context>
    <name>TMemDataSet</name>
    <message>
        <source>Impossibile modificare la struttura di una tabella aperta</source>
        <translation>The structure of an open table cannot change</translation>
    </message>
    <message>
        <source>Tabella non aperta</source>
        <translation>Table not open</translation>
    </message>
    <message>
        <source>Nessuna riga da modificare</source>
        <translation>No row to edit</translation>
    </message>
    <message>
        <source>Valore non valido per il campo %1</source>
        <translation>Invalid value for field %1</translation>
    </message>
    <message>
        <source>Tabella non in modifica</source>
        <translation>Table not being edited</translation>
    </message>
    <message>
        <source>Campo %1 non trovato</source>
        <translation>Field %1 not found</translation>
    </message>
</context>
<context>
    <name>TPZavoGridForm</name>
    <message>
        <source>Colore della griglia</source>
        <translation>Grid colour</translation>
    </message>
    <message>
        <source>Personalizzazione Griglia</source>
        <translation>Customise Grid</translation>
    </message>
    <message>
        <source>Cambia Colore</source>
        <translation>Change Colour</translation>
    </message>
    <message>
        <source>Colore Default</source>
        <translation>Default Colour</translation>
    </message>
    <message>
        <source>Aspetto Base</source>
        <translation>Basic Look</translation>
    </message>
    <message>
        <source>Ch&amp;iudi</source>
        <translation>Cl&amp;ose</translation>
    </message>
</context>
<context>
    <name>TQtDialogs</name>
    <message>
        <source>Informazione</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Attenzione</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1

Dettagli: %2
Versione: zelm %3, Qt %4</source>
        <translation>%1

Details: %2
Version: zelm %3, Qt %4</translation>
    </message>
    <message>
        <source>&amp;Copia</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Sì</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>TRZavoGridForm</name>
    <message>
        <source>Inserisci una data compresa tra:</source>
        <translation>Enter a date between:</translation>
    </message>
    <message>
        <source>Stringa di ricerca</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>e (facoltativo):</source>
        <translation>and (optional):</translation>
    </message>
    <message>
        <source> Tipo ricerca </source>
        <translation> Search type </translation>
    </message>
    <message>
        <source> Tipo ordinamento </source>
        <translation> Sort type </translation>
    </message>
    <message>
        <source>Esegui</source>
        <translation>Run</translation>
    </message>
</context>
<context>
    <name>TRicercheZavo</name>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Sigla</source>
        <translation>Short name</translation>
    </message>
    <message>
        <source>Rag. Soc.</source>
        <translation>Company name</translation>
    </message>
</context>
<context>
    <name>TServiceBase</name>
    <message>
        <source>Sessione non impostata</source>
        <translation>Session not set</translation>
    </message>
    <message>
        <source>La connessione all&apos;archivio si era interrotta ed è stata ripristinata: ripetere l&apos;operazione.</source>
        <translation>The connection to the archive was lost and has been restored: repeat the operation.</translation>
    </message>
    <message>
        <source>La connessione all&apos;archivio si è interrotta durante l&apos;operazione: nulla è stato salvato. Ripeterla.</source>
        <translation>The connection to the archive was lost during the operation: nothing was saved. Repeat it.</translation>
    </message>
    <message>
        <source>Operazione non consentita: l&apos;utente ha accesso in sola lettura</source>
        <translation>Operation not allowed: the user has read-only access</translation>
    </message>
</context>
<context>
    <name>TSheetCanvas</name>
    <message>
        <source>Impossibile creare il file &quot;%1&quot;</source>
        <translation>Cannot create the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: %2</source>
        <translation>Cannot write the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>TSqlField</name>
    <message>
        <source>Nessuna riga corrente per il campo %1</source>
        <translation>No current row for field %1</translation>
    </message>
    <message>
        <source>Transazione non attiva</source>
        <translation>Transaction not active</translation>
    </message>
    <message>
        <source>valore non numerico</source>
        <translation>not a numeric value</translation>
    </message>
    <message>
        <source>valore non di tipo data</source>
        <translation>not a date value</translation>
    </message>
</context>
<context>
    <name>TStZavoGridForm</name>
    <message>
        <source>Modulo di stampa &quot;%1&quot; non trovato</source>
        <translation>Print module &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Stampa </source>
        <translation>Print </translation>
    </message>
    <message>
        <source>Intestazione</source>
        <translation>Heading</translation>
    </message>
    <message>
        <source>A sinistra</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Centrale</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Riga 1:</source>
        <translation>Line 1:</translation>
    </message>
    <message>
        <source>Riga 2:</source>
        <translation>Line 2:</translation>
    </message>
    <message>
        <source>Allineamento</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Opzioni stampa</source>
        <translation>Print options</translation>
    </message>
    <message>
        <source>Verticale</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Orizzontale</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Esponi numerazione pagine</source>
        <translation>Show page numbers</translation>
    </message>
    <message>
        <source>Forza esposizione ultima colonna</source>
        <translation>Force the last column onto the page</translation>
    </message>
    <message>
        <source>Orientamento pagina</source>
        <translation>Page orientation</translation>
    </message>
    <message>
        <source>(verrà utilizzato tutto lo spazio disponibile in stampa, troncando l&apos;ultima colonna)</source>
        <translation>(the whole printable width will be used, cutting the last column)</translation>
    </message>
    <message>
        <source>Dimensione font dati</source>
        <translation>Data font size</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Apri editazione report (assistenza tecnica)</source>
        <translation>Open report editing (technical support)</translation>
    </message>
    <message>
        <source>Piccola (Arial 8)</source>
        <translation>Small (Arial 8)</translation>
    </message>
    <message>
        <source>Media (Arial 10)</source>
        <translation>Medium (Arial 10)</translation>
    </message>
    <message>
        <source>Grande (Arial 12)</source>
        <translation>Large (Arial 12)</translation>
    </message>
</context>
<context>
    <name>TTabXForm</name>
    <message>
        <source>Errore apertura archivio<byte value="xd"/>
</source>
        <translation>Error opening the archive<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Errore inizializzazione database utenti</source>
        <translation>Error initialising the users&apos; database</translation>
    </message>
</context>
<context>
    <name>TValoreParametro</name>
    <message>
        <source>valore non numerico</source>
        <translation>not a numeric value</translation>
    </message>
    <message>
        <source>valore non di tipo data</source>
        <translation>not a date value</translation>
    </message>
</context>
<context>
    <name>TZavoGrid</name>
    <message>
        <source>Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella di grandi dimensioni</source>
        <translation>Warning: a search on a field without an index is not possible on a large table</translation>
    </message>
    <message>
        <source>Database delle impostazioni della griglia non impostato</source>
        <translation>The grid&apos;s settings database is not set</translation>
    </message>
    <message>
        <source>Ricerca su campo Corrente</source>
        <translation>Search on current field</translation>
    </message>
    <message>
        <source>Annulla ricerca</source>
        <translation>Cancel search</translation>
    </message>
    <message>
        <source>Ricerca su chiave </source>
        <translation>Search on key </translation>
    </message>
    <message>
        <source>Query</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>Dimezza larghezza colonna</source>
        <translation>Halve column width</translation>
    </message>
    <message>
        <source>Personalizza Griglia</source>
        <translation>Customise Grid</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Esporta in Excel…</source>
        <translation>Export to Excel…</translation>
    </message>
    <message>
        <source>Esecuzione non riuscita</source>
        <translation>Run failed</translation>
    </message>
    <message>
        <source>Funzionalità non disponibile per questo tipo di vista</source>
        <translation>Not available for this kind of view</translation>
    </message>
    <message>
        <source>Esporta in Excel</source>
        <translation>Export to Excel</translation>
    </message>
    <message>
        <source>Excel (*.xlsx)|*.xlsx</source>
        <translation>Excel (*.xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Esportazione in corso…</source>
        <translation>Exporting…</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Esportazione in corso…
%1 righe</source>
        <translation>Exporting…
%1 rows</translation>
    </message>
    <message>
        <source>Esportazione annullata: nessun file scritto</source>
        <translation>Export cancelled: no file written</translation>
    </message>
    <message>
        <source>Ricerca su %1 non eseguita: %2</source>
        <translation>Search on %1 not run: %2</translation>
    </message>
    <message>
        <source>Ricerca su </source>
        <translation>Search on </translation>
    </message>
    <message>
        <source>Ricerca su TUTTI i campi</source>
        <translation>Search on ALL fields</translation>
    </message>
</context>
<context>
    <name>TZavoGridExcel</name>
    <message>
        <source>Esportate %1 righe in &quot;%2&quot;</source>
        <translation>%1 rows exported to &quot;%2&quot;</translation>
    </message>
    <message>
        <source> su %1 fogli (un foglio Excel contiene al massimo %2 righe)</source>
        <translation> on %1 worksheets (an Excel worksheet holds %2 rows at most)</translation>
    </message>
    <message>
        <source>
Testi tagliati a %1 caratteri, il massimo di una cella Excel: </source>
        <translation>
Texts cut to %1 characters, the most an Excel cell holds: </translation>
    </message>
    <message>
        <source> e altre %1 celle</source>
        <translation> and %1 more cells</translation>
    </message>
    <message>
        <source>Nessun archivio per l&apos;esportazione</source>
        <translation>No archive for the export</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: la cartella non esiste</source>
        <translation>Cannot write the file &quot;%1&quot;: the folder does not exist</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: la cartella non è scrivibile</source>
        <translation>Cannot write the file &quot;%1&quot;: the folder is not writable</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: errore %2 nella scrittura della cartella di lavoro</source>
        <translation>Cannot write the file &quot;%1&quot;: error %2 writing the workbook</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;</source>
        <translation>Cannot write the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>riga %1, colonna &quot;%2&quot;</source>
        <translation>row %1, column &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Esportazione non riuscita: </source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: errore di scrittura (disco pieno o non raggiungibile?)</source>
        <translation>Cannot write the file &quot;%1&quot;: write error (disk full or unreachable?)</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: il file esistente è in uso o protetto</source>
        <translation>Cannot write the file &quot;%1&quot;: the existing file is in use or protected</translation>
    </message>
    <message>
        <source>Sì</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>TZavoGridStampa</name>
    <message>
        <source>Database delle impostazioni non indicato</source>
        <translation>Settings database not given</translation>
    </message>
    <message>
        <source>Anteprima - %1</source>
        <translation>Preview - %1</translation>
    </message>
    <message>
        <source>Pag. %1 di %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>TZavoQuery</name>
    <message>
        <source>Database non connesso</source>
        <translation>Database not connected</translation>
    </message>
    <message>
        <source>Campo %1 non trovato</source>
        <translation>Field %1 not found</translation>
    </message>
</context>
<context>
    <name>TZavoRicerca</name>
    <message>
        <source>Tipo filtro non valido</source>
        <translation>Invalid filter type</translation>
    </message>
</context>
<context>
    <name>TZavoRicercheForm</name>
    <message>
        <source>Definizione di ricerca non valida</source>
        <translation>Invalid search definition</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Scegli file</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Campo &quot;%1&quot; non presente nella tabella %2</source>
        <translation>Field &quot;%1&quot; not in table %2</translation>
    </message>
    <message>
        <source>Errore interno. Impossibile avviare la ricerca di secondo livello.</source>
        <translation>Internal error. The second-level search cannot start.</translation>
    </message>
    <message>
        <source>Apri</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ricerca - Utente: %1 - Ditta: %2</source>
        <translation>Search - User: %1 - Company: %2</translation>
    </message>
    <message>
        <source>&amp;Attiva selezione</source>
        <translation>&amp;Apply selection</translation>
    </message>
    <message>
        <source>A&amp;nnulla selezione</source>
        <translation>Clear selectio&amp;n</translation>
    </message>
    <message>
        <source>&amp;Ritorna</source>
        <translation>&amp;Return</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TZavoUser</name>
    <message>
        <source>Connessione degli utenti non propria</source>
        <translation>Not the users&apos; connection</translation>
    </message>
    <message>
        <source>Utente %1 non trovato</source>
        <translation>User %1 not found</translation>
    </message>
    <message>
        <source>Password errata</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>Ditta &quot;%1&quot; non trovata nell&apos;utente %2</source>
        <translation>Company &quot;%1&quot; not found for user %2</translation>
    </message>
</context>
<context>
    <name>TZavoXMLComponent</name>
    <message>
        <source>Definizione di ricerca non valida</source>
        <translation>Invalid search definition</translation>
    </message>
</context>
<context>
    <name>TZelmCreaArtService</name>
    <message>
        <source>Nessun modello selezionato</source>
        <translation>No model selected</translation>
    </message>
    <message>
        <source>Modello sospeso</source>
        <translation>Model suspended</translation>
    </message>
    <message>
        <source>Codice articolo non specificato</source>
        <translation>Item code not given</translation>
    </message>
    <message>
        <source>Numerata operativa non specificata</source>
        <translation>Size range not given</translation>
    </message>
    <message>
        <source>Nessuna taglia operativa collegata alla numerata &quot;%1&quot;</source>
        <translation>No base size linked to size range &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Codice articolo &quot;%1&quot; già presente</source>
        <translation>Item code &quot;%1&quot; already exists</translation>
    </message>
</context>
<context>
    <name>TZelmModelData</name>
    <message>
        <source>%1 non è una data della scheda</source>
        <translation>%1 is not a date of the sheet</translation>
    </message>
    <message>
        <source>Scheda già in preparazione</source>
        <translation>Sheet already in preparation</translation>
    </message>
    <message>
        <source>Scheda in preparazione - deve prima essere rilasciata campione</source>
        <translation>Sheet in preparation - it must first be released as a sample</translation>
    </message>
    <message>
        <source>Scheda già rilasciata (campione)</source>
        <translation>Sheet already released (sample)</translation>
    </message>
    <message>
        <source>Scheda già rilasciata (produzione)</source>
        <translation>Sheet already released (production)</translation>
    </message>
    <message>
        <source>Scheda sospesa</source>
        <translation>Sheet suspended</translation>
    </message>
    <message>
        <source>Scheda già sospesa</source>
        <translation>Sheet already suspended</translation>
    </message>
</context>
<context>
    <name>TZelmModelDataAccess</name>
    <message>
        <source>Record occupato da un altro utente</source>
        <translation>Record in use by another user</translation>
    </message>
    <message>
        <source>Record eliminato in un&apos;altra sessione</source>
        <translation>Record deleted in another session</translation>
    </message>
</context>
<context>
    <name>TZelmModelDettData</name>
    <message>
        <source>&quot;%1&quot; supera la dimensione massima (30 car.)</source>
        <translation>&quot;%1&quot; is longer than the maximum (30 char.)</translation>
    </message>
</context>
<context>
    <name>TZelmModelService</name>
    <message>
        <source>Record ID %1 non trovato</source>
        <translation>Record ID %1 not found</translation>
    </message>
    <message>
        <source>La scheda è stata %1 da un altro utente mentre la connessione all&apos;archivio era interrotta. Nulla è stato salvato: quanto scritto resta sulla scheda; annullare e riaprirla per vedere i dati attuali.</source>
        <translation>The sheet was %1 by another user while the connection to the archive was lost. Nothing was saved: what you typed stays on the sheet; cancel and open it again to see the current data.</translation>
    </message>
    <message>
        <source>Taglia operativa &quot;%1&quot; non codificata</source>
        <translation>Base size &quot;%1&quot; not coded</translation>
    </message>
    <message>
        <source>Set opzioni lavoraz. %1 non codificato</source>
        <translation>Construction options set %1 not coded</translation>
    </message>
    <message>
        <source>Set preferenze componenti %1 non codificato</source>
        <translation>Component preferences set %1 not coded</translation>
    </message>
    <message>
        <source>Lo storico non conosce la scheda %1</source>
        <translation>The history does not know sheet %1</translation>
    </message>
    <message>
        <source>La scheda %1 è presente nell&apos;archivio: non c&apos;è nulla da ripristinare</source>
        <translation>Sheet %1 is in the archive: there is nothing to restore</translation>
    </message>
    <message>
        <source>Lo storico non conserva l&apos;eliminazione della scheda %1</source>
        <translation>The history does not hold the deletion of sheet %1</translation>
    </message>
    <message>
        <source>Il modello %1 variante %2 appartiene ora a un&apos;altra scheda: la scheda eliminata non può essere ripristinata</source>
        <translation>Model %1 variant %2 now belongs to another sheet: the deleted sheet cannot be restored</translation>
    </message>
    <message>
        <source>Scheda già rilasciata</source>
        <translation>Sheet already released</translation>
    </message>
    <message>
        <source>Scheda sospesa</source>
        <translation>Sheet suspended</translation>
    </message>
    <message>
        <source>Scheda rilasciata</source>
        <translation>Sheet released</translation>
    </message>
    <message>
        <source>eliminata</source>
        <translation>deleted</translation>
    </message>
    <message>
        <source>presa in modifica</source>
        <translation>taken for editing</translation>
    </message>
    <message>
        <source>modificata</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Errore interno durante l&apos;eliminazione della scheda</source>
        <translation>Internal error deleting the sheet</translation>
    </message>
    <message>
        <source>Errore interno durante l&apos;eliminazione del dettaglio scheda</source>
        <translation>Internal error deleting the sheet&apos;s detail</translation>
    </message>
    <message>
        <source>Errore interno durante l&apos;eliminazione delle opzioni scheda</source>
        <translation>Internal error deleting the sheet&apos;s options</translation>
    </message>
    <message>
        <source>Errore interno durante l&apos;eliminazione delle preferenze componenti scheda</source>
        <translation>Internal error deleting the sheet&apos;s component preferences</translation>
    </message>
    <message>
        <source>Errore interno durante l&apos;eliminazione delle annotazioni scheda</source>
        <translation>Internal error deleting the sheet&apos;s notes</translation>
    </message>
    <message>
        <source>Errore interno durante il salvataggio della scheda</source>
        <translation>Internal error saving the sheet</translation>
    </message>
    <message>
        <source>Errore interno durante il salvataggio del dettaglio scheda</source>
        <translation>Internal error saving the sheet&apos;s detail</translation>
    </message>
    <message>
        <source>Errore interno durante il salvataggio delle opzioni scheda</source>
        <translation>Internal error saving the sheet&apos;s options</translation>
    </message>
    <message>
        <source>Errore interno durante il salvataggio delle preferenze componenti scheda</source>
        <translation>Internal error saving the sheet&apos;s component preferences</translation>
    </message>
    <message>
        <source>Errore interno durante il salvataggio delle annotazioni scheda</source>
        <translation>Internal error saving the sheet&apos;s notes</translation>
    </message>
    <message>
        <source>Errore interno durante il ripristino della scheda</source>
        <translation>Internal error restoring the sheet</translation>
    </message>
</context>
<context>
    <name>TabXForm</name>
    <message>
        <source>Errore interno di CREATE: impossibile creare la tabella TABSCRIPT</source>
        <translation>Internal CREATE error: cannot create the table TABSCRIPT</translation>
    </message>
</context>
<context>
    <name>Tappe</name>
    <message>
        <source>Prototipo</source>
        <translation>Prototype</translation>
    </message>
    <message>
        <source>PROTOTIPO</source>
        <translation>PROTOTYPE</translation>
    </message>
    <message>
        <source>CONFERMA PROTOTIPO</source>
        <translation>PROTOTYPE CONFIRMED</translation>
    </message>
    <message>
        <source>Campione</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>CAMPIONE</source>
        <translation>SAMPLE</translation>
    </message>
    <message>
        <source>CONFERMA CAMPIONE</source>
        <translation>SAMPLE CONFIRMED</translation>
    </message>
    <message>
        <source>Sfilata</source>
        <translation>Fashion show</translation>
    </message>
    <message>
        <source>SFILATA</source>
        <translation>FASHION SHOW</translation>
    </message>
    <message>
        <source>CONFERMA SFILATA</source>
        <translation>SHOW CONFIRMED</translation>
    </message>
    <message>
        <source>Testa di serie</source>
        <translation>Head of series</translation>
    </message>
    <message>
        <source>TESTA DI SERIE</source>
        <translation>HEAD OF SERIES</translation>
    </message>
    <message>
        <source>CONFERMA T. DI SERIE</source>
        <translation>HEAD OF S. CONFIRMED</translation>
    </message>
    <message>
        <source>Conferma produzione</source>
        <translation>Production confirmed</translation>
    </message>
    <message>
        <source>CONFERMA PROD</source>
        <translation>PROD. CONFIRMED</translation>
    </message>
    <message>
        <source>Prevista: %1</source>
        <translation>Planned: %1</translation>
    </message>
    <message>
        <source>Confermata: %1</source>
        <translation>Confirmed: %1</translation>
    </message>
    <message>
        <source>Non confermata</source>
        <translation>Not confirmed</translation>
    </message>
    <message numerus="yes">
        <source>%n giorni di ritardo</source>
        <translation>
            <numerusform>%n day late</numerusform>
            <numerusform>%n days late</numerusform>
        </translation>
    </message>
    <message>
        <source>Data anteriore a una tappa precedente</source>
        <translation>Date before an earlier milestone</translation>
    </message>
</context>
<context>
    <name>UnoSupporto</name>
    <message>
        <source>Il processo di LibreOffice non risponde: </source>
        <translation>The LibreOffice process does not answer: </translation>
    </message>
</context>
<context>
    <name>VisoreFoto</name>
    <message>
        <source>Immagine non trovata:
%1</source>
        <translation>Picture not found:
%1</translation>
    </message>
    <message>
        <source>Immagine non leggibile:
%1</source>
        <translation>Picture not readable:
%1</translation>
    </message>
</context>
<context>
    <name>ZavoGridSql</name>
    <message>
        <source>&apos;%1&apos; non è una data valida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>&apos;%1&apos; non è un numero valido</source>
        <translation>&apos;%1&apos; is not a valid number</translation>
    </message>
    <message>
        <source>Il testo da cercare è troppo lungo per la ricerca su tutti i campi</source>
        <translation>The search text is too long for a search on all fields</translation>
    </message>
</context>
<context>
    <name>ZavoGridStampa</name>
    <message>
        <source>Scrittura di %1 non riuscita: %2</source>
        <translation>Writing %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>ZavoQrCode</name>
    <message>
        <source>QRCode non generabile: %1</source>
        <translation>QR code cannot be made: %1</translation>
    </message>
</context>
<context>
    <name>ZavoRicercaSql</name>
    <message>
        <source>Tabella &quot;%1&quot; non trovata</source>
        <translation>Table &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; non è una data valida (atteso gg/mm/aaaa)</source>
        <translation>%1: &apos;%2&apos; is not a valid date (expected dd/mm/yyyy)</translation>
    </message>
    <message>
        <source>Campo &quot;%1&quot; non presente nella tabella %2</source>
        <translation>Field &quot;%1&quot; not in table %2</translation>
    </message>
</context>
<context>
    <name>ZavoRicercheForm</name>
    <message>
        <source>Definizione di ricerca non valida</source>
        <translation>Invalid search definition</translation>
    </message>
</context>
<context>
    <name>ZelmModelForm</name>
    <message>
        <source>Scheda</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>Scheda %1 (modello %2 var. %3)</source>
        <translation>Sheet %1 (model %2 var. %3)</translation>
    </message>
</context>
<context>
    <name>ZelmPlugin</name>
    <message>
        <source>Errore sconosciuto</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>zelm-host</name>
    <message>
        <source>Uso: zelm-host [--folder CARTELLA] [--library PERCORSO] [--check] [--grid]
               [FUNZIONE [UTENTE [IDFINESTRA]]]
Apre una finestra del plug-in (ShowZelmModelFormX, ShowImpXlsHelvoFormX,
ShowZelmCreaArtFormX; ShowZelmModelFormX 1 1 senza argomenti) come il programma ospite.
  --folder    la cartella del programma ospite (user/user.fdb); predefinita ZELM_HOST_DIR,
              poi folder= di /etc/zelm/zelm.conf (o del file in ZELM_CONF)
  --library   il plug-in da caricare (predefinito: quello accanto al programma)
  --check     apre, stampa i titoli delle finestre aperte, chiude ed esce
  --grid      la griglia configurabile sulle schede dimostrative
  --dialog-errors  gli errori anche in una finestra (avviato dal menu, senza terminale)
  --version   la versione; --help questo testo
</source>
        <translation>Usage: zelm-host [--folder FOLDER] [--library PATH] [--check] [--grid]
                 [FUNCTION [USER [WINDOWID]]]
Opens a window of the plug-in (ShowZelmModelFormX, ShowImpXlsHelvoFormX,
ShowZelmCreaArtFormX; ShowZelmModelFormX 1 1 without arguments) as the host program does.
  --folder    the host program&apos;s folder (user/user.fdb); by default ZELM_HOST_DIR,
              then folder= of /etc/zelm/zelm.conf (or of the file in ZELM_CONF)
  --library   the plug-in to load (by default: the one beside the program)
  --check     opens, prints the titles of the windows opened, closes and exits
  --grid      the configurable grid on the demo sheets
  --dialog-errors  errors in a window too (started from the menu, without a terminal)
  --version   the version; --help this text
</translation>
    </message>
    <message>
        <source>Schede modello</source>
        <translation>Model sheets</translation>
    </message>
    <message>
        <source>Opzione sconosciuta: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Preparazione dell&apos;ambiente dimostrativo in %1</source>
        <translation>Preparing the demo environment in %1</translation>
    </message>
    <message>
        <source>Errore: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Libreria non caricata: </source>
        <translation>Library not loaded: </translation>
    </message>
</context>
<context>
    <name>zelm-import</name>
    <message>
        <source>Uso: zelm-import [--folder CARTELLA] [--user N] [--foto] PERCORSO...</source>
        <translation>Usage: zelm-import [--folder FOLDER] [--user N] [--foto] PATH...</translation>
    </message>
    <message>
        <source>Uso: zelm-import [--folder CARTELLA] [--user N] [--foto] PERCORSO...
Importa le cartelle di lavoro (.xls, .xlsx) del sistema di origine come schede modello.
  --folder  la cartella del programma ospite; predefinita ZELM_HOST_DIR,
            poi folder= di /etc/zelm/zelm.conf (o del file in ZELM_CONF)
</source>
        <translation>Usage: zelm-import [--folder FOLDER] [--user N] [--foto] PATH...
Imports the source system&apos;s workbooks (.xls, .xlsx) as model sheets.
  --folder  the host program&apos;s folder; by default ZELM_HOST_DIR,
            then folder= of /etc/zelm/zelm.conf (or of the file in ZELM_CONF)
</translation>
    </message>
    <message>
        <source>Manca il valore dell&apos;opzione %1</source>
        <translation>The option %1 has no value</translation>
    </message>
    <message>
        <source>Utente non valido: %1</source>
        <translation>Invalid user: %1</translation>
    </message>
    <message>
        <source>Opzione sconosciuta: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Nessun file o cartella da importare</source>
        <translation>No file or folder to import</translation>
    </message>
    <message>
        <source>Credenziale non leggibile: %1</source>
        <translation>Credential not readable: %1</translation>
    </message>
    <message>
        <source>Credenziale vuota: %1</source>
        <translation>Empty credential: %1</translation>
    </message>
    <message>
        <source>Nessuna cartella di lavoro da importare</source>
        <translation>No workbook to import</translation>
    </message>
</context>
<context>
    <name>zelm-provision</name>
    <message>
        <source>Uso: zelm-provision CARTELLA [--empty] [--replace] [--server HOST/PORTA:]
Prepara la cartella del programma ospite: user/user.fdb, dati/archivio.fdb, bin, temp, foto.
  --empty     database vuoti, senza i dati dimostrativi
  --replace   sostituisce i database già presenti (senza: sono mantenuti e aggiornati)
  --aggiorna  (il comportamento normale; anche --keep) mantiene i database già presenti e
              li porta alla versione di questo programma: prima una copia con gbak in
              CARTELLA/copie, poi i passi che mancano, i ruoli concessi di nuovo, i trigger
              della storia rifatti sulle colonne di adesso
  --server    crea i database attraverso un server Firebird (amministratore da
              ISC_USER/ISC_PASSWORD)
  --alias     con --server, raggiunge i database per i loro alias zelm_utenti e
              zelm_archivio (un server del sito non apre alcun database per percorso)
  --ruoli     crea i ruoli ZELM_OPERATORE, ZELM_LETTURA e ZELM_AMMINISTRATORE nei due
              database e concede loro i diritti
  --assegna RUOLO=UTENTE  l&apos;utente del database agisce attraverso il ruolo (i diritti
              dati all&apos;utente direttamente sono tolti); ripetibile
  --archivio VALORE  il parametro &quot;Archivio&quot; delle ditte indicate con --ditta NOME
              (ripetibile; senza: la prima in ordine alfabetico) per ogni utente
  --ditte     elenca le ditte del database utenti e termina, senza cambiare nulla
  --copia     copia con gbak il database utenti e l&apos;archivio in CARTELLA/copie (o in
              --in CARTELLA_COPIE), con le righe delle tabelle delle schede accanto
              (FILE.conteggi); tiene le ultime --conserva N copie di ciascuno (14)
  --verifica FILE  ripristina la copia in un database temporaneo, lo convalida (gfix -v
              -full), ne conta le righe delle schede contro FILE.conteggi e lo toglie
  --verifica-ultima  la stessa verifica sull&apos;ultima copia dell&apos;archivio
  --sospendi-storico  toglie i trigger della storia delle schede (la sospensione è
              l&apos;ultima riga della storia) perché il programma ospite possa cambiare le
              tabelle delle schede; --aggiorna li rimette sulle colonne di allora
  --version   la versione; --help questo testo
</source>
        <translation>Usage: zelm-provision FOLDER [--empty] [--replace] [--server HOST/PORT:]
Prepares the host program&apos;s folder: user/user.fdb, dati/archivio.fdb, bin, temp, foto.
  --empty     empty databases, without the demo data
  --replace   replaces the databases already there (without it: they are kept and upgraded)
  --aggiorna  (the normal behaviour; also --keep) keeps the databases already there and
              brings them to this program&apos;s version: first a gbak copy in
              FOLDER/copie, then the missing steps, the roles granted again, the
              history&apos;s triggers made again on today&apos;s columns
  --server    creates the databases through a Firebird server (administrator from
              ISC_USER/ISC_PASSWORD)
  --alias     with --server, reaches the databases by their aliases zelm_utenti and
              zelm_archivio (a site&apos;s server opens no database by its path)
  --ruoli     creates the roles ZELM_OPERATORE, ZELM_LETTURA and ZELM_AMMINISTRATORE in both
              databases and grants them their rights
  --assegna ROLE=USER  the database user acts through the role (rights given to the
              user directly are revoked); repeatable
  --archivio VALUE  the &quot;Archivio&quot; parameter of the companies given with --ditta NAME
              (repeatable; without it: the first in alphabetical order) for every user
  --ditte     lists the companies of the users&apos; database and ends, changing nothing
  --copia     copies the users&apos; database and the archive with gbak into FOLDER/copie (or
              into --in BACKUP_FOLDER), with the sheet tables&apos; row counts beside them
              (FILE.conteggi); keeps the last --conserva N copies of each (14)
  --verifica FILE  restores the copy into a temporary database, validates it (gfix -v
              -full), counts its sheet rows against FILE.conteggi and removes it
  --verifica-ultima  the same check on the archive&apos;s last copy
  --sospendi-storico  removes the triggers of the sheets&apos; history (the suspension is
              the history&apos;s last row) so that the host program can change the
              sheet tables; --aggiorna puts them back on the columns of then
  --version   the version; --help this text
</translation>
    </message>
    <message>
        <source>%1: versione %2 (precedente alle versioni), questo programma porta la %3</source>
        <translation>%1: version %2 (before versions were kept), this program brings %3</translation>
    </message>
    <message>
        <source>%1: versione %2, questo programma porta la %3</source>
        <translation>%1: version %2, this program brings %3</translation>
    </message>
    <message>
        <source>%1 più recente di questo programma: occorre aggiornare il pacchetto zelm; nulla è stato cambiato.</source>
        <translation>%1 is newer than this program: the zelm package must be upgraded; nothing was changed.</translation>
    </message>
    <message>
        <source>Copia di sicurezza: %1</source>
        <translation>Backup copy: %1</translation>
    </message>
    <message>
        <source>Manca il valore dell&apos;opzione %1</source>
        <translation>The option %1 has no value</translation>
    </message>
    <message>
        <source>Opzione sconosciuta: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Una sola cartella, non anche %1</source>
        <translation>One folder only, not %1 as well</translation>
    </message>
    <message>
        <source>--alias vale solo con --server</source>
        <translation>--alias is valid only with --server</translation>
    </message>
    <message>
        <source>--conserva: un numero di copie da 1 in su, non %1</source>
        <translation>--conserva: a number of copies from 1 up, not %1</translation>
    </message>
    <message>
        <source>Copia fatta: %1</source>
        <translation>Copy made: %1</translation>
    </message>
    <message>
        <source>Nessuna copia dell&apos;archivio in %1</source>
        <translation>No copy of the archive in %1</translation>
    </message>
    <message>
        <source>Storia delle schede sospesa: i suoi trigger sono tolti finché zelm-provision CARTELLA --aggiorna non li rimette.</source>
        <translation>The sheets&apos; history is suspended: its triggers are removed until zelm-provision FOLDER --aggiorna puts them back.</translation>
    </message>
    <message>
        <source>La storia delle schede non ha trigger: nulla da sospendere.</source>
        <translation>The sheets&apos; history has no triggers: nothing to suspend.</translation>
    </message>
    <message>
        <source>creato</source>
        <translation>created</translation>
    </message>
    <message>
        <source>sostituito</source>
        <translation>replaced</translation>
    </message>
    <message>
        <source>mantenuto</source>
        <translation>kept</translation>
    </message>
    <message>
        <source>Database utenti %1: %2</source>
        <translation>Users database %1: %2</translation>
    </message>
    <message>
        <source>Archivio %1: %2</source>
        <translation>Archive %1: %2</translation>
    </message>
    <message>
        <source>Passo applicato: %1</source>
        <translation>Step applied: %1</translation>
    </message>
    <message>
        <source>Ruoli concessi di nuovo: %1</source>
        <translation>Roles granted again: %1</translation>
    </message>
    <message>
        <source>Nessun passo da applicare: i database erano già alla versione di questo programma.</source>
        <translation>No step to apply: the databases were already at this program&apos;s version.</translation>
    </message>
    <message>
        <source>Aggiornamento completato.</source>
        <translation>Upgrade completed.</translation>
    </message>
    <message>
        <source>Ruoli: %1</source>
        <translation>Roles: %1</translation>
    </message>
    <message>
        <source>Utente %1: ruolo %2</source>
        <translation>User %1: role %2</translation>
    </message>
    <message>
        <source>Archivio %1 per %2 (%3 parametri)</source>
        <translation>Archive %1 for %2 (%3 parameters)</translation>
    </message>
    <message>
        <source>Operazione non permessa all&apos;utente del database: creare o aggiornare gli oggetti dell&apos;archivio richiede il proprietario del database o SYSDBA (ISC_USER/ISC_PASSWORD).</source>
        <translation>Operation not allowed to the database user: creating or upgrading the archive&apos;s objects needs the database&apos;s owner or SYSDBA (ISC_USER/ISC_PASSWORD).</translation>
    </message>
</context>
</TS>
