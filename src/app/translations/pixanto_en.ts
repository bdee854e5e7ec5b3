<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>NoDisplay</name>
    <message>
        <source>pixanto 需要桌面会话，这里无法打开显示。不用窗口也可以用 pixanto-cli 做同样的事：</source>
        <translation>pixanto needs a desktop session; no display can be opened here. Without windows, pixanto-cli does the same job:</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>本软件为1.2版本，比1.0版增加了批</source>
        <translation>This is version 1.2. Beside what 1.0 did it</translation>
    </message>
    <message>
        <source>处理功能，其余功能暂时未作改动。</source>
        <translation>converts whole texts; nothing else has changed.</translation>
    </message>
    <message>
        <source>感谢您的使用，欢迎提出宝贵意见！</source>
        <translation>Thank you for using it; your comments are welcome!</translation>
    </message>
    <message>
        <source>程序设计：点阵字模工具开发组</source>
        <translation>Program: the dot-matrix glyph tool team</translation>
    </message>
    <message>
        <source>测试整理：点阵字模工具开发组</source>
        <translation>Testing: the dot-matrix glyph tool team</translation>
    </message>
</context>
</TS>
