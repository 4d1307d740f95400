<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ErrorReport</name>
    <message>
        <source>An unknown error ended the last command.</source>
        <translation>Ein unbekannter Fehler hat den letzten Befehl beendet.</translation>
    </message>
    <message>
        <source>There was not enough memory to finish the last command.</source>
        <translation>Der Speicher reichte nicht, um den letzten Befehl zu beenden.</translation>
    </message>
    <message>
        <source>The last command failed: %1</source>
        <translation>Der letzte Befehl ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>ImportMessages</name>
    <message>
        <source>This document is damaged and cannot be read.</source>
        <translation>Dieses Dokument ist beschädigt und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This Word document is damaged and cannot be read.</source>
        <translation>Dieses Word-Dokument ist beschädigt und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This OpenDocument text is damaged and cannot be read.</source>
        <translation>Dieser OpenDocument-Text ist beschädigt und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This RTF document is damaged and cannot be read.</source>
        <translation>Dieses RTF-Dokument ist beschädigt und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This web page is damaged and cannot be read.</source>
        <translation>Diese Webseite ist beschädigt und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1

File: %2
Technical cause: %3</source>
        <translation>%1

Datei: %2
Technische Ursache: %3</translation>
    </message>
</context>
<context>
    <name>LibraryCheckModel</name>
    <message>
        <source>the article</source>
        <translation>dem Artikel</translation>
    </message>
    <message>
        <source>Article %1</source>
        <translation>Artikel %1</translation>
    </message>
    <message>
        <source>The share of %1 found in the document</source>
        <translation>Der Anteil von %1, der im Dokument vorkommt</translation>
    </message>
    <message>
        <source>The share of the document found in %1</source>
        <translation>Der Anteil des Dokuments, der in %1 vorkommt</translation>
    </message>
    <message>
        <source>The longest shared passage, in words</source>
        <translation>Die längste geteilte Passage, in Wörtern</translation>
    </message>
    <message>
        <source>The number of shared passages</source>
        <translation>Die Zahl der geteilten Passagen</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Share of article</source>
        <translation>Anteil des Artikels</translation>
    </message>
    <message>
        <source>Share of Article %1</source>
        <translation>Anteil von Artikel %1</translation>
    </message>
    <message>
        <source>Share of document</source>
        <translation>Anteil des Dokuments</translation>
    </message>
    <message>
        <source>Longest passage</source>
        <translation>Längste Passage</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>Blöcke</translation>
    </message>
    <message>
        <source>Shared words</source>
        <translation>Geteilte Wörter</translation>
    </message>
    <message>
        <source>Words of %1 found in the document, common phrases left out</source>
        <translation>Wörter von %1, die im Dokument gefunden wurden, ohne gängige Wendungen</translation>
    </message>
</context>
<context>
    <name>LibraryDocumentModel</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
</context>
<context>
    <name>LibraryPairsModel</name>
    <message>
        <source>First document</source>
        <translation>Erstes Dokument</translation>
    </message>
    <message>
        <source>Second document</source>
        <translation>Zweites Dokument</translation>
    </message>
    <message>
        <source>Shared words</source>
        <translation>Geteilte Wörter</translation>
    </message>
    <message>
        <source>Share of first</source>
        <translation>Anteil des ersten</translation>
    </message>
    <message>
        <source>Share of second</source>
        <translation>Anteil des zweiten</translation>
    </message>
    <message>
        <source>Longest passage</source>
        <translation>Längste Passage</translation>
    </message>
</context>
<context>
    <name>Online</name>
    <message>
        <source>There&apos;s no news for this application!</source>
        <translation>Für diese Anwendung gibt es keine Neuigkeiten!</translation>
    </message>
    <message>
        <source>You&apos;ve Got A Message!</source>
        <translation>Sie haben eine Nachricht!</translation>
    </message>
    <message>
        <source>There is a trouble accessing the news site. Contact your provider.</source>
        <translation>Die Nachrichtenseite ist nicht erreichbar. Wenden Sie sich an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>There is a trouble in the settings file on the news site.</source>
        <translation>Die Einstellungsdatei auf der Nachrichtenseite ist fehlerhaft.</translation>
    </message>
    <message>
        <source>There is a trouble with the Publisher Id. Contact your provider.</source>
        <translation>Mit der Herausgeber-ID stimmt etwas nicht. Wenden Sie sich an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>There is a trouble with the product validation. Contact your provider.</source>
        <translation>Die Produktprüfung ist fehlgeschlagen. Wenden Sie sich an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>There is a trouble with this news. Contact your provider.</source>
        <translation>Mit dieser Nachricht stimmt etwas nicht. Wenden Sie sich an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>No web browser could be started to open this address:</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um diese Adresse zu öffnen:</translation>
    </message>
    <message>
        <source>This link has no address to open.</source>
        <translation>Dieser Link hat keine Adresse, die geöffnet werden könnte.</translation>
    </message>
    <message>
        <source>There is a new update: (version </source>
        <translation>Es gibt ein neues Update: (Version </translation>
    </message>
    <message>
        <source>) available for your application!. Do you want download this update now?</source>
        <translation>) für Ihre Anwendung! Möchten Sie dieses Update jetzt herunterladen?</translation>
    </message>
    <message>
        <source>The updater module is missing. Please reinstall again the current version!</source>
        <translation>Das Update-Modul fehlt. Bitte installieren Sie die aktuelle Version erneut!</translation>
    </message>
    <message>
        <source>To update your software the application will close to
<byte value="xd"/>replace some files. Do you want to update now?</source>
        <translation>Für das Update wird die Anwendung geschlossen, um
<byte value="xd"/>einige Dateien zu ersetzen. Möchten Sie jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>There are no new updates for this application!</source>
        <translation>Für diese Anwendung gibt es keine neuen Updates!</translation>
    </message>
    <message>
        <source>The check for updates failed: </source>
        <translation>Die Suche nach Updates ist fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>PageFetcher</name>
    <message>
        <source>Cannot import &quot;%1&quot;: %2.</source>
        <translation>„%1“ kann nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>the server&apos;s name could not be found (DNS lookup failed)</source>
        <translation>der Name des Servers wurde nicht gefunden (DNS-Abfrage fehlgeschlagen)</translation>
    </message>
    <message>
        <source>the server refused the connection</source>
        <translation>der Server hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>the server closed the connection before the page arrived</source>
        <translation>der Server hat die Verbindung geschlossen, bevor die Seite ankam</translation>
    </message>
    <message>
        <source>the connection timed out</source>
        <translation>die Verbindung hat zu lange gedauert</translation>
    </message>
    <message>
        <source>the secure connection (TLS) failed: %1</source>
        <translation>die sichere Verbindung (TLS) ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the address redirects more than %1 times (a redirect loop?)</source>
        <translation>die Adresse leitet mehr als %1-mal weiter (eine Weiterleitungsschleife?)</translation>
    </message>
    <message>
        <source>a redirect leads from https to an insecure address</source>
        <translation>eine Weiterleitung führt von https zu einer unsicheren Adresse</translation>
    </message>
    <message>
        <source>a redirect leads to an address that is not http or https</source>
        <translation>eine Weiterleitung führt zu einer Adresse, die weder http noch https ist</translation>
    </message>
    <message>
        <source>Type the address of a web page.</source>
        <translation>Geben Sie die Adresse einer Webseite ein.</translation>
    </message>
    <message>
        <source>only http:// and https:// addresses can be imported</source>
        <translation>nur Adressen mit http:// und https:// können importiert werden</translation>
    </message>
    <message>
        <source>it is not a valid web address</source>
        <translation>das ist keine gültige Webadresse</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>der Download wurde abgebrochen</translation>
    </message>
    <message>
        <source>no data arrived for %1</source>
        <translation>seit %1 sind keine Daten angekommen</translation>
    </message>
    <message>
        <source>the page is larger than the %1 that can be imported</source>
        <translation>die Seite ist größer als die %1, die importiert werden können</translation>
    </message>
    <message>
        <source>the server answered HTTP %1</source>
        <translation>der Server antwortete mit HTTP %1</translation>
    </message>
</context>
<context>
    <name>PassageListModel</name>
    <message>
        <source>Block %1: %2 word(s) in Article 1, %3 word(s) in Article 2</source>
        <translation>Block %1: %2 Wort/Wörter in Artikel 1, %3 Wort/Wörter in Artikel 2</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Article 1 words</source>
        <translation>Wörter in Artikel 1</translation>
    </message>
    <message>
        <source>Article 2 words</source>
        <translation>Wörter in Artikel 2</translation>
    </message>
    <message>
        <source>First words in Article 2</source>
        <translation>Erste Wörter in Artikel 2</translation>
    </message>
    <message>
        <source>[not counted: quotation] </source>
        <translation>[nicht gezählt: Zitat] </translation>
    </message>
    <message>
        <source>[not counted: references] </source>
        <translation>[nicht gezählt: Literatur] </translation>
    </message>
    <message>
        <source>[not counted: template] </source>
        <translation>[nicht gezählt: Vorlage] </translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>Ähnlichkeit</translation>
    </message>
</context>
<context>
    <name>PassageWords</name>
    <message>
        <source>moved</source>
        <translation>verschoben</translation>
    </message>
</context>
<context>
    <name>ReportCommands</name>
    <message>
        <source>Web page (*.html)</source>
        <translation>Webseite (*.html)</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Saving the PDF report...</source>
        <translation>Der PDF-Bericht wird gespeichert ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 report</source>
        <translation>%1-Bericht</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>%1 vs %2</source>
        <translation>%1 gegen %2</translation>
    </message>
    <message>
        <source>Report saved</source>
        <translation>Bericht gespeichert</translation>
    </message>
    <message>
        <source>The report was saved as
%1</source>
        <translation>Der Bericht wurde gespeichert als
%1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About ...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>Über %1 ...</translation>
    </message>
    <message>
        <source>Product Version: %1</source>
        <translation>Produktversion: %1</translation>
    </message>
    <message>
        <source>Copyright (c) %1 %2</source>
        <translation>Copyright (c) %1 %2</translation>
    </message>
</context>
<context>
    <name>TfrmImportAddress</name>
    <message>
        <source>Import from address</source>
        <translation>Von Adresse importieren</translation>
    </message>
    <message>
        <source>Address of the web page (http:// or https://):</source>
        <translation>Adresse der Webseite (http:// oder https://):</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinde ...</translation>
    </message>
    <message>
        <source>Downloading... %1 received</source>
        <translation>Lade herunter ... %1 empfangen</translation>
    </message>
    <message>
        <source>https://www.example.com/article</source>
        <translation>https://www.example.com/artikel</translation>
    </message>
</context>
<context>
    <name>TfrmLibrary</name>
    <message>
        <source>Pairs…</source>
        <translation>Paare…</translation>
    </message>
    <message>
        <source>List the pairs of documents of the library, or of a folder, that share passages</source>
        <translation>Die Paare von Dokumenten der Bibliothek oder eines Ordners auflisten, die Passagen teilen</translation>
    </message>
    <message>
        <source>Pairs of the Library</source>
        <translation>Paare der Bibliothek</translation>
    </message>
    <message>
        <source>Pairs in a Folder…</source>
        <translation>Paare in einem Ordner…</translation>
    </message>
    <message>
        <source>Pairs in a Folder</source>
        <translation>Paare in einem Ordner</translation>
    </message>
    <message>
        <source>The library</source>
        <translation>Die Bibliothek</translation>
    </message>
    <message>
        <source>Found in the library: %1 of the article (%2 words).</source>
        <translation>In der Bibliothek gefunden: %1 des Artikels (%2 Wörter).</translation>
    </message>
    <message>
        <source>%1 words are common phrases (held by more than %2 documents) and not counted.</source>
        <translation>%1 Wörter sind gängige Wendungen (in mehr als %2 Dokumenten) und zählen nicht.</translation>
    </message>
    <message>
        <source>Finding the pairs of documents that share passages…</source>
        <translation>Die Paare von Dokumenten werden gesucht, die Passagen teilen…</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>No library open</source>
        <translation>Keine Bibliothek geöffnet</translation>
    </message>
    <message>
        <source>Open Library…</source>
        <translation>Bibliothek öffnen …</translation>
    </message>
    <message>
        <source>Open another library file, or make a new one</source>
        <translation>Eine andere Bibliotheksdatei öffnen oder eine neue anlegen</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <translation>Dateien hinzufügen …</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the selected documents from the library</source>
        <translation>Die ausgewählten Dokumente aus der Bibliothek entfernen</translation>
    </message>
    <message>
        <source>Check Article 1</source>
        <translation>Artikel 1 prüfen</translation>
    </message>
    <message>
        <source>Find the documents that share passages with Article 1</source>
        <translation>Die Dokumente finden, die Passagen mit Artikel 1 teilen</translation>
    </message>
    <message>
        <source>Check Article 2</source>
        <translation>Artikel 2 prüfen</translation>
    </message>
    <message>
        <source>Find the documents that share passages with Article 2</source>
        <translation>Die Dokumente finden, die Passagen mit Artikel 2 teilen</translation>
    </message>
    <message>
        <source>Double-click a document to compare it with the checked article</source>
        <translation>Doppelklick auf ein Dokument vergleicht es mit dem geprüften Artikel</translation>
    </message>
    <message>
        <source>Open Server Library…</source>
        <translation>Server-Bibliothek öffnen …</translation>
    </message>
    <message>
        <source>Open a library on a PostgreSQL server, by its address</source>
        <translation>Eine Bibliothek auf einem PostgreSQL-Server über ihre Adresse öffnen</translation>
    </message>
    <message>
        <source>%1 added, %2 replaced, %3 unchanged</source>
        <translation>%1 hinzugefügt, %2 ersetzt, %3 unverändert</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>; cancelled, the rest was not added</source>
        <translation>; abgebrochen, der Rest wurde nicht hinzugefügt</translation>
    </message>
    <message>
        <source>Open Library</source>
        <translation>Bibliothek öffnen</translation>
    </message>
    <message>
        <source>Libraries (*.sqlite)</source>
        <translation>Bibliotheken (*.sqlite)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open Server Library</source>
        <translation>Server-Bibliothek öffnen</translation>
    </message>
    <message>
        <source>PostgreSQL address (postgresql://HOST/DATABASE or host=… dbname=…).
The password comes from ~/.pgpass, PGPASSWORD or a service file.</source>
        <translation>PostgreSQL-Adresse (postgresql://HOST/DATENBANK oder host=… dbname=…).
Das Passwort kommt aus ~/.pgpass, PGPASSWORD oder einer Dienstdatei.</translation>
    </message>
    <message>
        <source>The address holds a password; it would be remembered with the address. Put the password in ~/.pgpass, PGPASSWORD or a service file instead, and open the address without it.</source>
        <translation>Die Adresse enthält ein Passwort; es würde mit der Adresse gespeichert. Legen Sie das Passwort stattdessen in ~/.pgpass, PGPASSWORD oder einer Dienstdatei ab und öffnen Sie die Adresse ohne es.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a server address (postgresql://HOST/DATABASE or host=… dbname=…)</source>
        <translation>„%1“ ist keine Serveradresse (postgresql://HOST/DATENBANK oder host=… dbname=…)</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Articles (*.txt *.rtf *.docx *.odt *.doc)</source>
        <translation>Artikel (*.txt *.rtf *.docx *.odt *.doc)</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Adding documents to the library…</source>
        <translation>Dokumente werden der Bibliothek hinzugefügt …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen …</translation>
    </message>
    <message>
        <source>%1 removed.</source>
        <translation>%1 entfernt.</translation>
    </message>
    <message>
        <source>Article %1 (%2 words): %3 of %4 documents share passages of %5 words or more. Double-click one to compare it with Article %1.</source>
        <translation>Artikel %1 (%2 Wörter): %3 von %4 Dokumenten teilen Passagen von %5 oder mehr Wörtern. Doppelklicken Sie auf eines, um es mit Artikel %1 zu vergleichen.</translation>
    </message>
    <message>
        <source>Opening the library: bringing it up to date…</source>
        <translation>Bibliothek wird geöffnet: Sie wird auf den neuen Stand gebracht …</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Thanks, just show me the main application</source>
        <translation>Danke, zeig mir einfach das Hauptprogramm</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Make Money</source>
        <translation>Geld verdienen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Save what Compare found as a web page or a PDF (Ctrl+S)</source>
        <translation>Speichert, was Vergleichen gefunden hat, als Webseite oder PDF (Strg+S)</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken …</translation>
    </message>
    <message>
        <source>Print what Compare found (Ctrl+P)</source>
        <translation>Druckt, was Vergleichen gefunden hat (Strg+P)</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Check the articles against a library of documents</source>
        <translation>Die Artikel mit einer Bibliothek von Dokumenten abgleichen</translation>
    </message>
    <message>
        <source>Check News</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>Check Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Article 1</source>
        <translation>Artikel 1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Web…</source>
        <translation>Web …</translation>
    </message>
    <message>
        <source>Import from address…</source>
        <translation>Von Adresse importieren …</translation>
    </message>
    <message>
        <source>Clear Highlighting</source>
        <translation>Markierung entfernen</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Contains</source>
        <translation>Enthält</translation>
    </message>
    <message>
        <source> Words,</source>
        <translation> Wörter,</translation>
    </message>
    <message>
        <source>Sentences,</source>
        <translation>Sätze,</translation>
    </message>
    <message>
        <source>Paragraphs</source>
        <translation>Absätze</translation>
    </message>
    <message>
        <source>Keyword phrase:</source>
        <translation>Suchbegriff:</translation>
    </message>
    <message>
        <source>Calculate Keyword Density</source>
        <translation>Keyword-Dichte berechnen</translation>
    </message>
    <message>
        <source>No:</source>
        <translation>Anzahl:</translation>
    </message>
    <message>
        <source>Article 2</source>
        <translation>Artikel 2</translation>
    </message>
    <message>
        <source>Duplicate Content</source>
        <translation>Doppelter Inhalt</translation>
    </message>
    <message>
        <source>Minimum Length of the Matching Parts = </source>
        <translation>Mindestlänge der übereinstimmenden Teile = </translation>
    </message>
    <message>
        <source>Word(s)</source>
        <translation>Wort/Wörter</translation>
    </message>
    <message>
        <source>Sentence(s)</source>
        <translation>Satz/Sätze</translation>
    </message>
    <message>
        <source>Paragraph(s)</source>
        <translation>Absatz/Absätze</translation>
    </message>
    <message>
        <source>Share of Article 1&apos;s words that are marked as shared with Article 2</source>
        <translation>Anteil der Wörter von Artikel 1, die als mit Artikel 2 geteilt markiert sind</translation>
    </message>
    <message>
        <source>Shared passages</source>
        <translation>Geteilte Passagen</translation>
    </message>
    <message>
        <source>Show or hide the list of shared passages (F3: next, Shift+F3: previous, Ctrl+click on a highlighted word: its partner)</source>
        <translation>Zeigt oder verbirgt die Liste der geteilten Passagen (F3: nächste, Umschalt+F3: vorige, Strg+Klick auf ein markiertes Wort: sein Gegenstück)</translation>
    </message>
    <message>
        <source>Match:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <source>In order: the passages of Article 1 in their order. Anywhere: every shared passage, wherever it lies. Edited: passages copied and then reworded, with the changed words in a lighter tint.</source>
        <translation>Der Reihe nach: die Passagen von Artikel 1 in ihrer Reihenfolge. Überall: jede geteilte Passage, wo immer sie steht. Bearbeitet: kopierte und danach umformulierte Passagen, die geänderten Wörter heller getönt.</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>Der Reihe nach</translation>
    </message>
    <message>
        <source>Anywhere</source>
        <translation>Überall</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Bearbeitet</translation>
    </message>
    <message>
        <source>Gaps up to</source>
        <translation>Lücken bis</translation>
    </message>
    <message>
        <source>Passages this close together in both articles make one block</source>
        <translation>Passagen, die in beiden Artikeln so nah beieinander stehen, bilden einen Block</translation>
    </message>
    <message>
        <source>word(s)</source>
        <translation>Wort/Wörter</translation>
    </message>
    <message>
        <source>Next shared passage</source>
        <translation>Nächste geteilte Passage</translation>
    </message>
    <message>
        <source>Previous shared passage</source>
        <translation>Vorige geteilte Passage</translation>
    </message>
    <message>
        <source>Press Compare to compare the changed texts</source>
        <translation>Klicken Sie auf Vergleichen, um die geänderten Texte zu vergleichen</translation>
    </message>
    <message>
        <source>Compare needs text in both articles.</source>
        <translation>Zum Vergleichen brauchen beide Artikel Text.</translation>
    </message>
    <message>
        <source>sentence(s)</source>
        <translation>Satz/Sätze</translation>
    </message>
    <message>
        <source>paragraph(s)</source>
        <translation>Absatz/Absätze</translation>
    </message>
    <message>
        <source>Compare found no matching parts of at least %1 %2.</source>
        <translation>Der Vergleich fand keine übereinstimmenden Teile von mindestens %1 %2.</translation>
    </message>
    <message>
        <source>%1 of the %2 words of Article %3 are in matching parts.</source>
        <translation>%1 der %2 Wörter von Artikel %3 liegen in übereinstimmenden Teilen.</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Shared passages (%1)</source>
        <translation>Geteilte Passagen (%1)</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Shift+F3</source>
        <translation>Shift+F3</translation>
    </message>
    <message>
        <source>All readable documents (*.txt *.text *.doc *.docx *.odt *.rtf *.htm *.html *.xhtml)</source>
        <translation>Alle lesbaren Dokumente (*.txt *.text *.doc *.docx *.odt *.rtf *.htm *.html *.xhtml)</translation>
    </message>
    <message>
        <source>Text (*.txt *.text)</source>
        <translation>Text (*.txt *.text)</translation>
    </message>
    <message>
        <source>Word documents (*.doc *.docx)</source>
        <translation>Word-Dokumente (*.doc *.docx)</translation>
    </message>
    <message>
        <source>OpenDocument text (*.odt)</source>
        <translation>OpenDocument-Text (*.odt)</translation>
    </message>
    <message>
        <source>Rich Text (*.rtf)</source>
        <translation>Rich Text (*.rtf)</translation>
    </message>
    <message>
        <source>Web pages (*.htm *.html *.xhtml)</source>
        <translation>Webseiten (*.htm *.html *.xhtml)</translation>
    </message>
    <message>
        <source>Ctrl+Return</source>
        <translation>Ctrl+Return</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Ctrl+Shift+L</source>
        <translation>Ctrl+Shift+L</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Ctrl+Shift+D</source>
        <translation>Ctrl+Shift+D</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation>Ctrl+Shift+G</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 and %2 - %3</source>
        <translation>%1 und %2 - %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is empty: there is no text to import. Article %2 keeps its text.</source>
        <translation>„%1“ ist leer: Es gibt keinen Text zum Importieren. Artikel %2 behält seinen Text.</translation>
    </message>
    <message>
        <source>The page</source>
        <translation>Die Seite</translation>
    </message>
    <message>
        <source>The text on the clipboard</source>
        <translation>Der Text in der Zwischenablage</translation>
    </message>
    <message>
        <source>%1 is too long for the window: %2 characters, where an article pane holds at most %3. Article %4 keeps its text. The command-line tool vellora-compare compares texts of any length.</source>
        <translation>%1 ist zu lang für das Fenster: %2 Zeichen, wo ein Artikelbereich höchstens %3 fasst. Artikel %4 behält seinen Text. Das Befehlszeilenwerkzeug vellora-compare vergleicht Texte jeder Länge.</translation>
    </message>
    <message>
        <source>In order: passages that follow each other in the same order in both articles</source>
        <translation>Der Reihe nach: Passagen, die in beiden Artikeln in derselben Reihenfolge aufeinander folgen</translation>
    </message>
    <message>
        <source>Anywhere: passages wherever they stand, also moved or repeated ones, across the gaps allowed</source>
        <translation>Überall: Passagen, wo immer sie stehen, auch verschobene oder wiederholte, über die erlaubten Lücken hinweg</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt importierten Dateien</translation>
    </message>
    <message>
        <source>The share of Article 2 found in Article 1</source>
        <translation>Der Anteil von Artikel 2, der in Artikel 1 vorkommt</translation>
    </message>
    <message>
        <source>Article 1 found in 2</source>
        <translation>Artikel 1 in 2 gefunden</translation>
    </message>
    <message>
        <source>The share of Article 1 found in Article 2</source>
        <translation>Der Anteil von Artikel 1, der in Artikel 2 vorkommt</translation>
    </message>
    <message>
        <source>Edited: passages copied and then reworded, the changed words in a lighter tint</source>
        <translation>Bearbeitet: kopierte und dann umformulierte Passagen, die geänderten Wörter in hellerer Tönung</translation>
    </message>
</context>
<context>
    <name>TfrmNews</name>
    <message>
        <source>News</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>News Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Published</source>
        <translation>Veröffentlicht</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ToolCommandLine</name>
    <message>
        <source>--%1 needs a whole number of at least %2, not &quot;%3&quot;</source>
        <translation>--%1 braucht eine ganze Zahl von mindestens %2, nicht „%3“</translation>
    </message>
    <message>
        <source>--%1 needs a whole number, not &quot;%2&quot;</source>
        <translation>--%1 braucht eine ganze Zahl, nicht „%2“</translation>
    </message>
</context>
<context>
    <name>vellora-brand</name>
    <message>
        <source>usage: vellora-brand encrypt PLAIN CONTAINER [--password P]
       vellora-brand decrypt CONTAINER PLAIN [--password P]
       vellora-brand lint FILE [--password P]
FILE may be a plain or an encrypted settings file. Without --password the program&apos;s own
settings password is used.
</source>
        <translation>Aufruf: vellora-brand encrypt PLAIN CONTAINER [--password P]
        vellora-brand decrypt CONTAINER PLAIN [--password P]
        vellora-brand lint FILE [--password P]
FILE kann eine unverschlüsselte oder eine verschlüsselte Einstellungsdatei sein. Ohne
--password wird das eigene Einstellungspasswort des Programms verwendet.
</translation>
    </message>
    <message>
        <source>--password needs a value</source>
        <translation>--password braucht einen Wert</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>%1 takes 1 file name</source>
        <translation>%1 erwartet 1 Dateinamen</translation>
    </message>
    <message>
        <source>%1 takes %2 file names</source>
        <translation>%1 erwartet %2 Dateinamen</translation>
    </message>
    <message>
        <source>the password is longer than 128 bytes</source>
        <translation>das Passwort ist länger als 128 Bytes</translation>
    </message>
    <message>
        <source>%1; &quot;%2&quot; was not written</source>
        <translation>%1; „%2“ wurde nicht geschrieben</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;</source>
        <translation>„%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1, and it holds no settings tags</source>
        <translation>%1, und sie enthält keine Einstellungs-Tags</translation>
    </message>
</context>
<context>
    <name>vellora-compare</name>
    <message>
        <source>usage: vellora-compare [--min N] [--unit words|sentences|paragraphs] [--match in-order|anywhere|edited] [--gap G] [--words reading|exact] [--language L] [--keyword PHRASE] [--json] [--report FILE] FILE1 FILE2
</source>
        <translation>Aufruf: vellora-compare [--min N] [--unit words|sentences|paragraphs] [--match in-order|anywhere|edited] [--gap G] [--words reading|exact] [--language L] [--keyword PHRASE] [--json] [--report FILE] FILE1 FILE2
</translation>
    </message>
    <message>
        <source>minimum length of a matching part, a whole number (default 1)</source>
        <translation>Mindestlänge eines übereinstimmenden Teils, eine ganze Zahl (Standard 1)</translation>
    </message>
    <message>
        <source>unit of the minimum length: words, sentences or paragraphs (default words)</source>
        <translation>Einheit der Mindestlänge: words (Wörter), sentences (Sätze) oder paragraphs (Absätze) (Standard words)</translation>
    </message>
    <message>
        <source>in-order (default): Article 1&apos;s windows in order; anywhere: every shared passage; edited: passages copied and then reworded</source>
        <translation>in-order (Standard): die Fenster von Artikel 1 der Reihe nach; anywhere: jede geteilte Passage; edited: kopierte und danach umformulierte Passagen</translation>
    </message>
    <message>
        <source>with --match edited: the language whose word stems pair up (english, german, french, russian, ...; default: guessed from the texts)</source>
        <translation>mit --match edited: die Sprache, deren Wortstämme einander zugeordnet werden (english, german, french, russian, ...; Standard: aus den Texten erraten)</translation>
    </message>
    <message>
        <source>--language works only with --match edited</source>
        <translation>--language wirkt nur mit --match edited</translation>
    </message>
    <message>
        <source>--language must be one of %1, not &quot;%2&quot;</source>
        <translation>--language muss eine von %1 sein, nicht „%2“</translation>
    </message>
    <message>
        <source>with --match anywhere: units allowed between passages of one block (default 0)</source>
        <translation>mit --match anywhere: erlaubte Einheiten zwischen den Passagen eines Blocks (Standard 0)</translation>
    </message>
    <message>
        <source>with --match anywhere: reading (default) compares words as a reader reads them (any letter case, punctuation left out, Chinese, Japanese and Thai split into words); exact compares the words character for character</source>
        <translation>mit --match anywhere: reading (Standard) vergleicht die Wörter, wie ein Leser sie liest (Groß- und Kleinschreibung gleich, Satzzeichen ausgelassen, Chinesisch, Japanisch und Thai in Wörter geteilt); exact vergleicht die Wörter Zeichen für Zeichen</translation>
    </message>
    <message>
        <source>also count the phrase K and its density in each article</source>
        <translation>zählt auch die Phrase K und ihre Dichte in jedem Artikel</translation>
    </message>
    <message>
        <source>print one JSON object instead of text</source>
        <translation>gibt statt Text ein JSON-Objekt aus</translation>
    </message>
    <message>
        <source>also save the report as a web page (.html, .htm) or a PDF (.pdf)</source>
        <translation>speichert den Bericht auch als Webseite (.html, .htm) oder PDF (.pdf)</translation>
    </message>
    <message>
        <source>--unit must be words, sentences or paragraphs, not &quot;%1&quot;</source>
        <translation>--unit muss words, sentences oder paragraphs sein, nicht „%1“</translation>
    </message>
    <message>
        <source>--match must be in-order, anywhere or edited, not &quot;%1&quot;</source>
        <translation>--match muss in-order, anywhere oder edited sein, nicht „%1“</translation>
    </message>
    <message>
        <source>--words works only with --match anywhere</source>
        <translation>--words wirkt nur mit --match anywhere</translation>
    </message>
    <message>
        <source>--words must be reading or exact, not &quot;%1&quot;</source>
        <translation>--words muss reading oder exact sein, nicht „%1“</translation>
    </message>
    <message>
        <source>--gap works only with --match anywhere</source>
        <translation>--gap wirkt nur mit --match anywhere</translation>
    </message>
    <message>
        <source>--report must name a .html, .htm or .pdf file, not &quot;%1&quot;</source>
        <translation>--report muss eine .html-, .htm- oder .pdf-Datei nennen, nicht „%1“</translation>
    </message>
    <message>
        <source>two article files are needed</source>
        <translation>es werden zwei Artikeldateien gebraucht</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>die Ausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>cannot write the output</source>
        <translation>die Ausgabe kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>usage: vellora-compare [--min N] [--unit words|sentences|paragraphs] [--match in-order|anywhere] [--gap G] [--words reading|exact] [--template FILE]... [--no-quotes] [--no-references] [--quote-max N] [--keyword PHRASE] [--json] [--report FILE] FILE1 FILE2
</source>
        <translation>Aufruf: vellora-compare [--min N] [--unit words|sentences|paragraphs] [--match in-order|anywhere] [--gap G] [--words reading|exact] [--template FILE]... [--no-quotes] [--no-references] [--quote-max N] [--keyword PHRASE] [--json] [--report FILE] FILE1 FILE2
</translation>
    </message>
    <message>
        <source>with --match anywhere: passages Article 2 shares with this text (an assignment, a form) are not counted; may be given more than once</source>
        <translation>mit --match anywhere: Passagen, die Artikel 2 mit diesem Text (einer Aufgabe, einem Formular) teilt, werden nicht gezählt; mehrfach möglich</translation>
    </message>
    <message>
        <source>with --match anywhere: count passages inside quotation marks and block quotations too (left out by default)</source>
        <translation>mit --match anywhere: auch Passagen in Anführungszeichen und Blockzitaten zählen (sonst ausgelassen)</translation>
    </message>
    <message>
        <source>with --match anywhere: count passages in a references section too (left out by default)</source>
        <translation>mit --match anywhere: auch Passagen im Literaturverzeichnis zählen (sonst ausgelassen)</translation>
    </message>
    <message>
        <source>with --match anywhere: the most words a quotation between marks may hold to be left out (default 100)</source>
        <translation>mit --match anywhere: höchstens so viele Wörter darf ein Zitat in Anführungszeichen haben, um ausgelassen zu werden (Vorgabe 100)</translation>
    </message>
    <message>
        <source>--%1 works only with --match anywhere</source>
        <translation>--%1 wirkt nur mit --match anywhere</translation>
    </message>
    <message>
        <source>usage: vellora-compare [--min N] [--unit words|sentences|paragraphs] [--match in-order|anywhere|edited] [--gap G] [--words reading|exact] [--language L] [--template FILE]... [--no-quotes] [--no-references] [--quote-max N] [--keyword PHRASE] [--json] [--report FILE] FILE1 FILE2
</source>
        <translation>Aufruf: vellora-compare [--min N] [--unit words|sentences|paragraphs] [--match in-order|anywhere|edited] [--gap G] [--words reading|exact] [--language L] [--template FILE]... [--no-quotes] [--no-references] [--quote-max N] [--keyword PHRASE] [--json] [--report FILE] FILE1 FILE2
</translation>
    </message>
</context>
<context>
    <name>vellora-library</name>
    <message>
        <source>usage: vellora-library [--library FILE|ADDRESS] COMMAND [ARGUMENT...] [OPTIONS]
Keeps a library of documents and checks articles against it. The library is a file, or a
PostgreSQL database named by an address (postgresql://HOST/DATABASE or host=... dbname=...;
passwords come from ~/.pgpass, PGPASSWORD or a service file, never the command line).
</source>
        <translation>Aufruf: vellora-library [--library FILE|ADDRESS] COMMAND [ARGUMENT...] [OPTIONS]
Führt eine Bibliothek von Dokumenten und prüft Artikel gegen sie. Die Bibliothek ist eine Datei
oder eine PostgreSQL-Datenbank, die eine Adresse nennt (postgresql://HOST/DATABASE oder
host=... dbname=...; Passwörter kommen aus ~/.pgpass, PGPASSWORD oder einer Dienstdatei, nie
von der Befehlszeile).
</translation>
    </message>
    <message>
        <source>Commands:
  init [--shards ADDRESS...]
                         create the library (on a server: its tables; with --shards, its
                         postings spread over those servers, reached from this one)
  add PATH...            add files, the article files of folders (recursively) and
                         pages at http:// and https:// addresses
  remove ID|PATH...      remove documents by id, or those from a file or folder
  list                   list the documents
  check FILE             the documents sharing passages with the article in FILE
  pairs [PATH...]        pairs of documents (from under PATH, or all) sharing passages;
                         with --report, an overview of them as a page or PDF
</source>
        <translation>Befehle:
  init [--shards ADDRESS...]
                         legt die Bibliothek an (auf einem Server: ihre Tabellen; mit --shards
                         ihre Einträge verteilt auf diese Server, erreicht von diesem aus)
  add PATH...            fügt Dateien, die Artikeldateien von Ordnern (rekursiv) und
                         Seiten unter http://- und https://-Adressen hinzu
  remove ID|PATH...      entfernt Dokumente nach ID oder die aus einer Datei oder einem Ordner
  list                   listet die Dokumente auf
  check FILE             die Dokumente, die Passagen mit dem Artikel in FILE teilen
  pairs [PATH...]        Paare von Dokumenten (unter PATH oder alle), die Passagen teilen;
                         mit --report eine Übersicht als Seite oder PDF
</translation>
    </message>
    <message>
        <source>--shards needs a server library (--library ADDRESS)</source>
        <translation>--shards braucht eine Server-Bibliothek (--library ADDRESS)</translation>
    </message>
    <message>
        <source>init takes no arguments</source>
        <translation>init nimmt keine Argumente</translation>
    </message>
    <message>
        <source>init takes no arguments (shard addresses follow --shards)</source>
        <translation>init nimmt keine Argumente (Shard-Adressen folgen auf --shards)</translation>
    </message>
    <message>
        <source>--shards needs the address of at least one shard</source>
        <translation>--shards braucht die Adresse mindestens eines Shards</translation>
    </message>
    <message>
        <source>add needs at least one file or folder</source>
        <translation>add braucht mindestens eine Datei oder einen Ordner</translation>
    </message>
    <message>
        <source>remove needs at least one id or path</source>
        <translation>remove braucht mindestens eine ID oder einen Pfad</translation>
    </message>
    <message>
        <source>list takes no arguments</source>
        <translation>list nimmt keine Argumente</translation>
    </message>
    <message>
        <source>check needs exactly one article file</source>
        <translation>check braucht genau eine Artikeldatei</translation>
    </message>
    <message>
        <source>pairs needs --min of at least %1: shorter passages are not guaranteed to be found</source>
        <translation>pairs braucht --min von mindestens %1: kürzere Passagen werden nicht sicher gefunden</translation>
    </message>
    <message>
        <source>the library file or server address (default: library.sqlite in the user&apos;s data folder)</source>
        <translation>die Bibliotheksdatei oder Serveradresse (Standard: library.sqlite im Datenordner des Benutzers)</translation>
    </message>
    <message>
        <source>a collection of a server library (repeatable; default: default)</source>
        <translation>eine Sammlung einer Server-Bibliothek (wiederholbar; Standard: default)</translation>
    </message>
    <message>
        <source>list, check, pairs: every collection of a server library</source>
        <translation>list, check, pairs: jede Sammlung einer Server-Bibliothek</translation>
    </message>
    <message>
        <source>init: the arguments are shard addresses</source>
        <translation>init: die Argumente sind Shard-Adressen</translation>
    </message>
    <message>
        <source>list, check, pairs: print JSON</source>
        <translation>list, check, pairs: gibt JSON aus</translation>
    </message>
    <message>
        <source>check, pairs: passages whose fingerprints more than N documents (or P % of them, at least 10) hold are common phrases, not counted (default 5%)</source>
        <translation>check, pairs: Passagen, deren Fingerabdrücke mehr als N Dokumente (oder P % davon, mindestens 10) enthalten, sind gängige Wendungen und zählen nicht (Standard 5%)</translation>
    </message>
    <message>
        <source>check, pairs: count common phrases too</source>
        <translation>check, pairs: gängige Wendungen mitzählen</translation>
    </message>
    <message>
        <source>pairs: also write an overview: a web page (.html, with the report of each pair in a folder beside it) or a PDF (.pdf); repeatable</source>
        <translation>pairs: auch eine Übersicht schreiben: eine Webseite (.html, mit dem Bericht jedes Paares in einem Ordner daneben) oder ein PDF (.pdf); wiederholbar</translation>
    </message>
    <message>
        <source>pairs: the share in % at which a pair links two documents into a cluster of the overview (default 20)</source>
        <translation>pairs: der Anteil in %, ab dem ein Paar zwei Dokumente in der Übersicht zu einer Gruppe verbindet (Standard 20)</translation>
    </message>
    <message>
        <source>--common takes a number of documents or a percentage such as 5%, not &quot;%1&quot;</source>
        <translation>--common nimmt eine Anzahl von Dokumenten oder einen Prozentsatz wie 5%, nicht „%1“</translation>
    </message>
    <message>
        <source>--common and --no-common apply to check and pairs</source>
        <translation>--common und --no-common gelten für check und pairs</translation>
    </message>
    <message>
        <source>--common and --no-common exclude each other</source>
        <translation>--common und --no-common schließen einander aus</translation>
    </message>
    <message>
        <source>--report and --cluster apply to pairs</source>
        <translation>--report und --cluster gelten für pairs</translation>
    </message>
    <message>
        <source>--report must name a .html, .htm or .pdf file, not &quot;%1&quot;</source>
        <translation>--report muss eine .html-, .htm- oder .pdf-Datei nennen, nicht „%1“</translation>
    </message>
    <message>
        <source>this program cannot write a PDF</source>
        <translation>dieses Programm kann kein PDF schreiben</translation>
    </message>
    <message>
        <source>the library holds no document from these paths: their files are read for this run</source>
        <translation>die Bibliothek enthält kein Dokument aus diesen Pfaden: ihre Dateien werden für diesen Lauf gelesen</translation>
    </message>
    <message>
        <source>check, pairs: shortest shared passage in words (default 8)</source>
        <translation>check, pairs: kürzeste geteilte Passage in Wörtern (Standard 8)</translation>
    </message>
    <message>
        <source>check: at most K documents</source>
        <translation>check: höchstens K Dokumente</translation>
    </message>
    <message>
        <source>add: documents per transaction (256)</source>
        <translation>add: Dokumente pro Transaktion (256)</translation>
    </message>
    <message>
        <source>Options:
</source>
        <translation>Optionen:
</translation>
    </message>
    <message>
        <source>a command is needed</source>
        <translation>ein Befehl wird gebraucht</translation>
    </message>
    <message>
        <source>a password does not go on the command line: put it in ~/.pgpass, PGPASSWORD or a service file, where the server connection finds it</source>
        <translation>ein Passwort gehört nicht auf die Befehlszeile: legen Sie es in ~/.pgpass, PGPASSWORD oder einer Dienstdatei ab, wo die Serververbindung es findet</translation>
    </message>
    <message>
        <source>--json applies to list, check and pairs</source>
        <translation>--json gilt für list, check und pairs</translation>
    </message>
    <message>
        <source>--top applies to check</source>
        <translation>--top gilt für check</translation>
    </message>
    <message>
        <source>--min applies to check and pairs</source>
        <translation>--min gilt für check und pairs</translation>
    </message>
    <message>
        <source>--batch-size applies to add</source>
        <translation>--batch-size gilt für add</translation>
    </message>
    <message>
        <source>--all-collections applies to list, check and pairs</source>
        <translation>--all-collections gilt für list, check und pairs</translation>
    </message>
    <message>
        <source>--collection and --all-collections exclude each other</source>
        <translation>--collection und --all-collections schließen einander aus</translation>
    </message>
    <message>
        <source>%1 works on one collection at a time</source>
        <translation>%1 arbeitet mit jeweils einer Sammlung</translation>
    </message>
    <message>
        <source>a collection needs a name</source>
        <translation>eine Sammlung braucht einen Namen</translation>
    </message>
    <message>
        <source>--shards applies to init</source>
        <translation>--shards gilt für init</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>upgrading the library for this version: its fingerprints are taken again from the stored texts</source>
        <translation>die Bibliothek wird für diese Version aufgerüstet: ihre Fingerabdrücke werden aus den gespeicherten Texten neu gewonnen</translation>
    </message>
</context>
<context>
    <name>ExclusionBar</name>
    <message>
        <source>Not counted:</source>
        <translation>Nicht gezählt:</translation>
    </message>
    <message>
        <source>Quotations</source>
        <translation>Zitate</translation>
    </message>
    <message>
        <source>Passages inside quotation marks (at most 100 words) and block quotations are shown in grey and not counted</source>
        <translation>Passagen in Anführungszeichen (höchstens 100 Wörter) und Blockzitate werden grau gezeigt und nicht gezählt</translation>
    </message>
    <message>
        <source>References</source>
        <translation>Literatur</translation>
    </message>
    <message>
        <source>Passages in a references section (References, Bibliography, Works Cited...) are shown in grey and not counted</source>
        <translation>Passagen in einem Literaturverzeichnis (References, Bibliography, Literatur ...) werden grau gezeigt und nicht gezählt</translation>
    </message>
    <message>
        <source>Template...</source>
        <translation>Vorlage...</translation>
    </message>
    <message>
        <source>Text the writer of Article 2 was given (an assignment, a form): passages Article 2 shares with it are not counted</source>
        <translation>Text, den der Verfasser von Artikel 2 bekommen hat (eine Aufgabe, ein Formular): Passagen, die Artikel 2 mit ihm teilt, werden nicht gezählt</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Compare without a template</source>
        <translation>Ohne Vorlage vergleichen</translation>
    </message>
    <message>
        <source>no template</source>
        <translation>keine Vorlage</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>Documents (*.txt *.doc *.docx *.odt *.rtf *.htm *.html)</source>
        <translation>Dokumente (*.txt *.doc *.docx *.odt *.rtf *.htm *.html)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>vellora::LibraryPairsWindow</name>
    <message>
        <source>Pairs</source>
        <translation>Paare</translation>
    </message>
    <message>
        <source>Double-click a pair to compare its two documents side by side</source>
        <translation>Doppelklick auf ein Paar vergleicht seine beiden Dokumente nebeneinander</translation>
    </message>
    <message>
        <source>%1: %2 documents; %3 pairs share passages of %4 words or more.</source>
        <translation>%1: %2 Dokumente; %3 Paare teilen Passagen von %4 Wörtern oder mehr.</translation>
    </message>
    <message>
        <source>Common phrases (held by more than %1 documents) are not counted; %2 more pairs share nothing else.</source>
        <translation>Gängige Wendungen (in mehr als %1 Dokumenten) zählen nicht; %2 weitere Paare teilen nichts anderes.</translation>
    </message>
    <message>
        <source>Stopped: the pairs found so far.</source>
        <translation>Abgebrochen: die bisher gefundenen Paare.</translation>
    </message>
    <message>
        <source>Double-click a pair to compare it.</source>
        <translation>Doppelklick auf ein Paar vergleicht es.</translation>
    </message>
</context>
</TS>
