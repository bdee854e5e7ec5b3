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
    <name>TForm1</name>
    <message>
        <source>导出字库...</source>
        <translation>Export Font Table...</translation>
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
<context>
    <name>TForm4</name>
    <message>
        <source>使用当前设置导出字库</source>
        <translation>Export a font table with the current settings</translation>
    </message>
    <message>
        <source>当前设置（在主窗口中修改）</source>
        <translation>Current settings (change them in the main window)</translation>
    </message>
    <message>
        <source>字符集</source>
        <translation>Character set</translation>
    </message>
    <message>
        <source>GB2312（按区）</source>
        <translation>GB2312 (by zone)</translation>
    </message>
    <message>
        <source>GBK（全部 23940 个编码）</source>
        <translation>GBK (all 23940 codes)</translation>
    </message>
    <message>
        <source>ASCII（单字节编码）</source>
        <translation>ASCII (one-byte codes)</translation>
    </message>
    <message>
        <source>区号：</source>
        <translation>Zones:</translation>
    </message>
    <message>
        <source>编码范围：</source>
        <translation>Code range:</translation>
    </message>
    <message>
        <source>输出文件（留空的不生成）</source>
        <translation>Output files (an empty one is not written)</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>二进制文件：</source>
        <translation>Binary file:</translation>
    </message>
    <message>
        <source>C语言文件：</source>
        <translation>C file:</translation>
    </message>
    <message>
        <source>汇编文件：</source>
        <translation>Assembler file:</translation>
    </message>
    <message>
        <source>报告文件：</source>
        <translation>Report file:</translation>
    </message>
    <message>
        <source>C数组名：</source>
        <translation>C array name:</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>字体：%1，%2 磅%3
格式：%4&#x3000;位序：%5&#x3000;方向：%6</source>
        <translation>Font: %1, %2 pt%3
Format: %4  Bit order: %5  Direction: %6</translation>
    </message>
    <message>
        <source>二进制文件 (*.bin);;所有文件 (*)</source>
        <translation>Binary files (*.bin);;All files (*)</translation>
    </message>
    <message>
        <source>C语言文件 (*.c *.h);;所有文件 (*)</source>
        <translation>C files (*.c *.h);;All files (*)</translation>
    </message>
    <message>
        <source>汇编文件 (*.asm *.inc);;所有文件 (*)</source>
        <translation>Assembler files (*.asm *.inc);;All files (*)</translation>
    </message>
    <message>
        <source>报告文件 (*.tsv *.txt);;所有文件 (*)</source>
        <translation>Report files (*.tsv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>主窗口的点阵格式、位序或方向不是列表中的一项，未开始导出。</source>
        <translation>The main window&apos;s format, bit order or direction is not one of its list&apos;s items; nothing was exported.</translation>
    </message>
    <message>
        <source>区号应写成“A-B”，A 和 B 在 1 到 94 之间，且 A 不大于 B。未开始导出。</source>
        <translation>Zones are written &quot;A-B&quot; with A and B from 1 to 94 and A not above B. Nothing was exported.</translation>
    </message>
    <message>
        <source>编码范围应写成“LO-HI”（十进制或 0x 开头的十六进制），在 0 到 0xFF 之间，且 LO 不大于 HI。未开始导出。</source>
        <translation>The code range is written &quot;LO-HI&quot; (decimal, or hexadecimal starting with 0x) from 0 to 0xFF with LO not above HI. Nothing was exported.</translation>
    </message>
    <message>
        <source>两个输出用了同一个文件：%1。未开始导出。</source>
        <translation>Two outputs name the same file: %1. Nothing was exported.</translation>
    </message>
    <message>
        <source>请至少指定一个输出文件。</source>
        <translation>Please name at least one output file.</translation>
    </message>
    <message>
        <source>C数组名应是C语言的标识符，且不是关键字。未开始导出。</source>
        <translation>The C array name must be a C identifier that is no keyword. Nothing was exported.</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>正在取消...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>正在导出：%1 / %2</source>
        <translation>Exporting: %1 / %2</translation>
    </message>
    <message>
        <source>导出完成。</source>
        <translation>Export finished.</translation>
    </message>
    <message>
        <source>已取消，输出文件都保持原样。</source>
        <translation>Cancelled; every output file is as it was.</translation>
    </message>
    <message>
        <source>导出失败，输出文件都保持原样。</source>
        <translation>Export failed; the output files are as they were.</translation>
    </message>
    <message>
        <source>共 %1 个字位，每字 %2 字节，字库共 %3 字节。</source>
        <translation>%1 slots of %2 bytes a glyph, %3 bytes in all.</translation>
    </message>
    <message>
        <source>所选字体（%1）绘出：%2</source>
        <translation>Drawn with the chosen font (%1): %2</translation>
    </message>
    <message>
        <source>替代字体（%1）绘出：%2</source>
        <translation>Drawn with a fallback font (%1): %2</translation>
    </message>
    <message>
        <source>编码未定义，空白：%1</source>
        <translation>Blank, code undefined: %1</translation>
    </message>
    <message>
        <source>没有字体能绘出，空白：%1</source>
        <translation>Blank, no font has the character: %1</translation>
    </message>
    <message>
        <source>没有字体能绘出的字符：</source>
        <translation>Characters no font can draw:</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>underline</translation>
    </message>
    <message>
        <source>C和汇编文件的注释用UTF-8编码（默认GBK）</source>
        <translation>Comments of the C and assembler files in UTF-8 (GBK by default)</translation>
    </message>
</context>
</TS>
