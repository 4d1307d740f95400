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
        <source>https://www.example.com/article</source>
        <translation>https://www.example.com/artikel</translation>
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
</context>
<context>
    <name>TfrmLibrary</name>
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
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Vellora</source>
        <translation>Vellora</translation>
    </message>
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
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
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
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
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
        <source>right</source>
        <translation type="unfinished"></translation>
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
        <source>leftright</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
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
        <source>%</source>
        <translation type="unfinished"></translation>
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
        <source>Article 1&apos;s share</source>
        <translation>Anteil von Artikel 1</translation>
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
        <source>In order: the passages of Article 1 in their order. Anywhere: every shared passage, wherever it lies.</source>
        <translation>Der Reihe nach: die Passagen von Artikel 1 in ihrer Reihenfolge. Überall: jede geteilte Passage, wo immer sie steht.</translation>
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
        <source>&lt;a href=&quot;https://www.example.com/&quot;&gt;www.example.com&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://www.example.org/&quot;&gt;www.example.org&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Next shared passage</source>
        <translation>Nächste geteilte Passage</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Previous shared passage</source>
        <translation>Vorige geteilte Passage</translation>
    </message>
    <message>
        <source>Shift+F3</source>
        <translation>Shift+F3</translation>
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
</TS>
