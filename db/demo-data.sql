-- Demo rows for DEVUDUDU: the demo table and the translations of its two forms.
-- Runs after the translation tables have been created with the suffix ".DB".
--
-- Languages (display-name order): Deutsch, English (US), Español, Français.
-- Español leaves a few components untranslated, so that debug mode
-- ("DebugMode=1" in DEVUDUDU.INI, section LANX) shows the "*****" marks.

BEGIN;

CREATE TABLE "DEMO.DB" (
  "Name"      VARCHAR(12),
  "Quantity"  INTEGER,
  "Price"     CURRENCY,
  "Available" BOOLEAN,
  "DateField" DATE
);

INSERT INTO "DEMO.DB" ("Name", "Quantity", "Price", "Available", "DateField") VALUES
  ('Schreibtisch',     3,   349.00, 1, '1994-01-17'),
  ('Bürostuhl',       12,   129.50, 1, '1989-11-09'),
  ('Aktenschrank',     1,   289.90, 0, '1992-04-05'),
  ('Bildschirm',       7,  1799.00, 1, '1993-06-21'),
  ('Tastatur',        25,    49.95, 1, '1995-07-14'),
  ('Maus',          1240,    19.99, 1, '1991-08-01'),
  ('Drucker',          2,   599.00, 0, '1994-09-30'),
  ('Diskettenbox',    60,     9.90, 1, '1990-10-03'),
  ('Modem',            4,   249.00, 1, '1996-03-11'),
  ('Scanner',          1,   899.00, 0, '1993-12-24'),
  ('Lautsprecher',     9,    79.00, 1, '2000-02-29'),
  ('Handbuch',       150,    24.80, 1, '1995-05-01');

-- Languages ---------------------------------------------------------------

INSERT INTO "LANXL.DB" ("LID", "LLang", "LRegion", "LDisplay") VALUES
  (1, 'de', 'DE', 'Deutsch'),
  (2, 'en', 'US', 'English (US)'),
  (3, 'fr', 'FR', 'Français'),
  (4, 'es', 'ES', 'Español');

INSERT INTO "LANXE.DB" ("LID", "CurrencyString", "CurrencyFormat", "NegCurrFormat", "ThousandSeparator",
  "DecimalSeparator", "CurrencyDecimals", "DateSeparator", "ShortDateFormat", "LongDateFormat", "TimeSeparator",
  "TimeAMString", "TimePMString", "ShortTimeFormat", "LongTimeFormat", "ShortMonthNames", "LongMonthNames",
  "ShortDayNames", "LongDayNames") VALUES
  (1, '€', 3, 8, '.', ',', 2, '.', 'dd.mm.yy', 'dddd, d. mmmm yyyy', ':', '', '', 'hh:nn', 'hh:nn:ss',
   'Jan|Feb|Mär|Apr|Mai|Jun|Jul|Aug|Sep|Okt|Nov|Dez',
   'Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember',
   'So|Mo|Di|Mi|Do|Fr|Sa',
   'Sonntag|Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag'),
  (2, '$', 0, 0, ',', '.', 2, '/', 'm/d/yy', 'dddd, mmmm d, yyyy', ':', 'AM', 'PM', 'h:nn AMPM', 'h:nn:ss AMPM',
   'Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec',
   'January|February|March|April|May|June|July|August|September|October|November|December',
   'Sun|Mon|Tue|Wed|Thu|Fri|Sat',
   'Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday'),
  (3, '€', 3, 8, ' ', ',', 2, '/', 'dd/mm/yy', 'dddd d mmmm yyyy', ':', '', '', 'hh:nn', 'hh:nn:ss',
   'janv.|févr.|mars|avr.|mai|juin|juil.|août|sept.|oct.|nov.|déc.',
   'janvier|février|mars|avril|mai|juin|juillet|août|septembre|octobre|novembre|décembre',
   'dim.|lun.|mar.|mer.|jeu.|ven.|sam.',
   'dimanche|lundi|mardi|mercredi|jeudi|vendredi|samedi'),
  (4, '€', 3, 8, '.', ',', 2, '/', 'dd/mm/yy', 'dddd, d "de" mmmm "de" yyyy', ':', '', '', 'hh:nn', 'hh:nn:ss',
   'ene|feb|mar|abr|may|jun|jul|ago|sep|oct|nov|dic',
   'enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|octubre|noviembre|diciembre',
   'dom|lun|mar|mié|jue|vie|sáb',
   'domingo|lunes|martes|miércoles|jueves|viernes|sábado');

-- Types and names ---------------------------------------------------------

INSERT INTO "LANXT.DB" ("TID", "TName", "TType") VALUES
  (1, 'TForm', 1),
  (2, 'TLabel', 2),
  (3, 'TButton', 3),
  (4, 'TBitBtn', 4),
  (5, 'TListBox', 5),
  (6, 'TDBGrid', 6),
  (7, 'TPanel', 7),
  (8, 'TMenuItem', 8),
  (9, 'TSaveDialog', 9),
  (10, 'TOpenDialog', 10),
  (11, 'TStringField', 11),
  (12, 'TIntegerField', 12),
  (13, 'TCurrencyField', 13),
  (14, 'TBooleanField', 14),
  (15, 'TDateField', 15);

INSERT INTO "LANXN.DB" ("NID", "NName") VALUES
  (1, 'Form1'), (2, 'Form2'), (3, 'LANGlbl'), (4, 'STRINGbtn'), (5, 'LANGlb'), (6, 'DBGrid1'),
  (7, 'WINbtn'), (8, 'CLOSEbtn'), (9, 'VENDORpnl'), (10, 'Datei1'), (11, 'Import1'), (12, 'Export1'),
  (13, 'N1'), (14, 'Beenden1'), (15, 'Hilfe1'), (16, 'Info1'), (17, 'SaveDialog1'), (18, 'OpenDialog1'),
  (19, 'Name'), (20, 'Quantity'), (21, 'Price'), (22, 'Available'), (23, 'DateField');

-- Captions: (language, type, name, caption, hint). A hint "short|long" shows
-- its short part as the tool tip. For fields the hint carries the display
-- format (or the Boolean texts) before its bar and the edit mask after it; a
-- currency field takes that second part as its edit mask and its edit format
-- alike, so it is left empty there (no text is both). The menu items, like
-- the texts stored with the form, carry no accelerators. Components with the
-- same type and name share one row on both forms (STRINGbtn, CLOSEbtn).

INSERT INTO "LANXC.DB" ("LID", "TID", "NID", "CCaption", "CHint") VALUES
  -- Deutsch
  (1, 1, 1, 'Übersetzungsdemo', ''),
  (1, 1, 2, 'Zweites Fenster', ''),
  (1, 2, 3, 'Sprache', 'Sprache|Doppelklick auf eine Sprache übersetzt das Programm'),
  (1, 3, 4, 'Meldungen', 'Meldung zeigen|Zeigt die Meldung Nummer 1 bzw. 2'),
  (1, 5, 5, '', 'Doppelklick wählt die Sprache|Die Sprachen der Übersetzungstabellen'),
  (1, 6, 6, '', 'Demotabelle|Die Datensätze der Tabelle DEMO.DB'),
  (1, 4, 7, 'Fenster', 'Zweites Fenster|Öffnet das zweite Fenster'),
  (1, 4, 8, '&Schließen', 'Schließen|Schließt das Fenster'),
  (1, 7, 9, 'LANX-Demo: Sprache Deutsch', 'Status|Vom Programm selbst übersetzt'),
  (1, 8, 10, 'Datei', 'Import, Export und Beenden'),
  (1, 8, 11, 'Import...', 'Importiert Sprachen aus einer Austauschdatei'),
  (1, 8, 12, 'Export....', 'Exportiert die aktuelle Sprache in eine Austauschdatei'),
  (1, 8, 13, '-', ''),
  (1, 8, 14, 'Beenden', 'Beendet das Programm'),
  (1, 8, 15, 'Hilfe', 'Hilfe und Information'),
  (1, 8, 16, 'Über...', 'Zeigt die Version der Komponente'),
  (1, 9, 17, 'Sprache exportieren', ''),
  (1, 10, 18, 'Sprachen importieren', ''),
  (1, 11, 19, 'Artikel', '|'),
  (1, 12, 20, 'Menge', '#,##0|'),
  (1, 13, 21, 'Preis', '#,##0.00 €|'),
  (1, 14, 22, 'Lieferbar', 'ja|nein'),
  (1, 15, 23, 'Datum', 'dd.mm.yyyy|!99.99.0000;1;_'),
  -- English (US)
  (2, 1, 1, 'Translation demo', ''),
  (2, 1, 2, 'Second window', ''),
  (2, 2, 3, 'Language', 'Language|Double-click a language to translate the program'),
  (2, 3, 4, 'Messages', 'Show a message|Shows message number 1 or 2'),
  (2, 5, 5, '', 'Double-click chooses the language|The languages of the translation tables'),
  (2, 6, 6, '', 'Demo table|The records of the table DEMO.DB'),
  (2, 4, 7, 'Window', 'Second window|Opens the second window'),
  (2, 4, 8, '&Close', 'Close|Closes the window'),
  (2, 7, 9, 'LANX demo: language English (US)', 'Status|Translated by the program itself'),
  (2, 8, 10, 'File', 'Import, export and exit'),
  (2, 8, 11, 'Import...', 'Imports languages from an exchange file'),
  (2, 8, 12, 'Export...', 'Exports the current language to an exchange file'),
  (2, 8, 13, '-', ''),
  (2, 8, 14, 'Exit', 'Ends the program'),
  (2, 8, 15, 'Help', 'Help and information'),
  (2, 8, 16, 'About...', 'Shows the component''s version'),
  (2, 9, 17, 'Export language', ''),
  (2, 10, 18, 'Import languages', ''),
  (2, 11, 19, 'Item', '|'),
  (2, 12, 20, 'Quantity', '#,##0|'),
  (2, 13, 21, 'Price', '$#,##0.00|'),
  (2, 14, 22, 'In stock', 'yes|no'),
  (2, 15, 23, 'Date', 'mm/dd/yyyy|!99/99/0000;1;_'),
  -- Français
  (3, 1, 1, 'Démonstration de traduction', ''),
  (3, 1, 2, 'Deuxième fenêtre', ''),
  (3, 2, 3, 'Langue', 'Langue|Double-cliquez sur une langue pour traduire le programme'),
  (3, 3, 4, 'Messages', 'Afficher un message|Affiche le message numéro 1 ou 2'),
  (3, 5, 5, '', 'Double-clic : choisir la langue|Les langues des tables de traduction'),
  (3, 6, 6, '', 'Table de démonstration|Les enregistrements de la table DEMO.DB'),
  (3, 4, 7, 'Fenêtre', 'Deuxième fenêtre|Ouvre la deuxième fenêtre'),
  (3, 4, 8, '&Fermer', 'Fermer|Ferme la fenêtre'),
  (3, 7, 9, 'Démo LANX : langue française', 'État|Traduit par le programme lui-même'),
  (3, 8, 10, 'Fichier', 'Importer, exporter et quitter'),
  (3, 8, 11, 'Importer...', 'Importe des langues depuis un fichier d''échange'),
  (3, 8, 12, 'Exporter...', 'Exporte la langue actuelle vers un fichier d''échange'),
  (3, 8, 13, '-', ''),
  (3, 8, 14, 'Quitter', 'Termine le programme'),
  (3, 8, 15, 'Aide', 'Aide et informations'),
  (3, 8, 16, 'À propos...', 'Affiche la version du composant'),
  (3, 9, 17, 'Exporter la langue', ''),
  (3, 10, 18, 'Importer des langues', ''),
  (3, 11, 19, 'Article', '|'),
  (3, 12, 20, 'Quantité', '#,##0|'),
  (3, 13, 21, 'Prix', '#,##0.00 €|'),
  (3, 14, 22, 'Disponible', 'oui|non'),
  (3, 15, 23, 'Date', 'dd/mm/yyyy|!99/99/0000;1;_'),
  -- Español: the list box, the grid, the status panel, Import and Export stay untranslated.
  (4, 1, 1, 'Demostración de traducción', ''),
  (4, 1, 2, 'Segunda ventana', ''),
  (4, 2, 3, 'Idioma', 'Idioma|Haga doble clic en un idioma para traducir el programa'),
  (4, 3, 4, 'Mensajes', 'Mostrar un mensaje|Muestra el mensaje número 1 o 2'),
  (4, 4, 7, 'Ventana', 'Segunda ventana|Abre la segunda ventana'),
  (4, 4, 8, '&Cerrar', 'Cerrar|Cierra la ventana'),
  (4, 8, 10, 'Archivo', 'Importar, exportar y salir'),
  (4, 8, 13, '-', ''),
  (4, 8, 14, 'Salir', 'Termina el programa'),
  (4, 8, 15, 'Ayuda', 'Ayuda e información'),
  (4, 8, 16, 'Acerca de...', 'Muestra la versión del componente'),
  (4, 9, 17, 'Exportar idioma', ''),
  (4, 10, 18, 'Importar idiomas', ''),
  (4, 11, 19, 'Artículo', '|'),
  (4, 12, 20, 'Cantidad', '#,##0|'),
  (4, 13, 21, 'Precio', '#,##0.00 €|'),
  (4, 14, 22, 'Disponible', 'sí|no'),
  (4, 15, 23, 'Fecha', 'dd/mm/yyyy|!99/99/0000;1;_');

-- Message strings: "\n" is a line break, "\t" a tab.

INSERT INTO "LANXS.DB" ("LID", "SID", "SText") VALUES
  (1, 1, 'Willkommen zur Demonstration!\nDiese Meldung kommt aus der Stringtabelle.'),
  (1, 2, 'Dies ist das zweite Fenster.\nEs hat seine eigene Übersetzungskomponente.'),
  (2, 1, 'Welcome to the demonstration!\nThis message comes from the strings table.'),
  (2, 2, 'This is the second window.\nIt has its own translation component.'),
  (3, 1, 'Bienvenue dans la démonstration !\nCe message vient de la table des chaînes.'),
  (3, 2, 'Voici la deuxième fenêtre.\nElle a son propre composant de traduction.'),
  (4, 1, '¡Bienvenido a la demostración!\nEste mensaje viene de la tabla de cadenas.'),
  (4, 2, 'Esta es la segunda ventana.\nTiene su propio componente de traducción.');

COMMIT;
