<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!-- Traditional Chinese for the texts of Qt's dialogs that Qt's own
     catalogue leaves in English. Loaded after Qt's, so it is asked first. -->
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>磁碟機</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>&amp;HTML:</source>
        <translation>網頁色碼(&amp;H)：</translation>
    </message>
    <message>
        <source>Cursor at %1, %2
Press ESC to cancel</source>
        <translation>游標在 %1, %2 位置
按跳出鍵取消</translation>
    </message>
</context>
<context>
    <name>QPageSize</name>
    <message>
        <source>Letter / ANSI A</source>
        <translation>信紙 / ANSI A</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>法律文件紙</translation>
    </message>
    <message>
        <source>Executive (7.5 x 10 in)</source>
        <translation>行政文件紙 (7.5 x 10 英吋)</translation>
    </message>
</context>
</TS>
