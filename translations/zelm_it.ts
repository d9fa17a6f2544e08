<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="it_IT">
<context>
    <name>TFormCalendario</name>
    <message numerus="yes">
        <source>%n schede</source>
        <translation>
            <numerusform>%n scheda</numerusform>
            <numerusform>%n schede</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormConfronto</name>
    <message numerus="yes">
        <source>%n differenze</source>
        <translation>
            <numerusform>%n differenza</numerusform>
            <numerusform>%n differenze</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Tappe</name>
    <message numerus="yes">
        <source>%n giorni di ritardo</source>
        <translation>
            <numerusform>%n giorno di ritardo</numerusform>
            <numerusform>%n giorni di ritardo</numerusform>
        </translation>
    </message>
</context>
</TS>
