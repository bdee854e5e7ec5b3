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
        <source> 8  * 8  点阵</source>
        <translation>  8 *  8 dots</translation>
    </message>
    <message>
        <source> 8  * 16点阵</source>
        <translation>  8 * 16 dots</translation>
    </message>
    <message>
        <source> 16* 16点阵</source>
        <translation> 16 * 16 dots</translation>
    </message>
    <message>
        <source> 16* 32点阵</source>
        <translation> 16 * 32 dots</translation>
    </message>
    <message>
        <source> 32* 32点阵</source>
        <translation> 32 * 32 dots</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>显示字：</source>
        <translation>Character:</translation>
    </message>
    <message>
        <source>GBK中没有这个字符，不能输入。</source>
        <translation>GBK has no such character; it cannot be typed.</translation>
    </message>
    <message>
        <source>最多输入一个汉字或两个字母。</source>
        <translation>At most one Chinese character or two letters.</translation>
    </message>
    <message>
        <source>大小：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>字体：</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>粗   体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜   体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>使用当前</source>
        <translation>Use these</translation>
    </message>
    <message>
        <source>设置处理</source>
        <translation>settings for</translation>
    </message>
    <message>
        <source>多个字符</source>
        <translation>a whole text</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>手画图设置</source>
        <translation>Drawing tools</translation>
    </message>
    <message>
        <source>字型：</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>编码：</source>
        <translation>Bits:</translation>
    </message>
    <message>
        <source>方向：</source>
        <translation>Scan:</translation>
    </message>
    <message>
        <source>点阵颜色：</source>
        <translation>Dot colour:</translation>
    </message>
    <message>
        <source>C代码：</source>
        <translation>C code:</translation>
    </message>
    <message>
        <source>汇编代码：</source>
        <translation>Assembler code:</translation>
    </message>
    <message>
        <source>文件已经更改，要保存吗?</source>
        <translation>The file has changed. Save it?</translation>
    </message>
    <message>
        <source>文件已经存在，要覆盖吗？</source>
        <translation>The file exists already. Replace it?</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)|*.png</source>
        <translation>PNG picture(*.png)|*.png</translation>
    </message>
    <message>
        <source>粘贴代码：剪贴板里没有可以解码的数值</source>
        <translation>Paste Code: the clipboard holds no values to decode</translation>
    </message>
    <message>
        <source>粘贴代码：第 %1 行的“%2”不是数值</source>
        <translation>Paste Code: &quot;%2&quot; on line %1 is not a value</translation>
    </message>
    <message>
        <source>粘贴代码：第 %1 行的数值 %2 超出 -128 到 255</source>
        <translation>Paste Code: the value %2 on line %1 is outside -128 to 255</translation>
    </message>
    <message>
        <source>粘贴代码：从第 %1 行起的字模只有 %2 个字节，应为 %3 个</source>
        <translation>Paste Code: the glyph from line %1 on has only %2 bytes; it needs %3</translation>
    </message>
    <message>
        <source>粘贴代码：无法解码</source>
        <translation>Paste Code: cannot decode</translation>
    </message>
    <message>
        <source>保存图片...</source>
        <translation>Save Picture...</translation>
    </message>
    <message>
        <source>粘贴代码</source>
        <translation>Paste Code</translation>
    </message>
    <message>
        <source>列 %1 行 %2 → 第 %3 字节 %4</source>
        <translation>column %1 row %2 → byte %3 %4</translation>
    </message>
    <message>
        <source>无法生成图片</source>
        <translation>Cannot make the picture</translation>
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
    <name>TForm3</name>
    <message>
        <source>第%1行的字符“%2”（%3）无法用GBK编码表示，%4</source>
        <translation>The character “%2” (%3) on line %1 cannot be written in GBK. %4</translation>
    </message>
    <message>
        <source>使用当前设置进行批处理</source>
        <translation>Batch conversion with the current settings</translation>
    </message>
    <message>
        <source>选择每个字的大小（默认为2个字节）</source>
        <translation>Bytes per character (2 by default)</translation>
    </message>
    <message>
        <source>每个字占用1个字节，如&apos;a&apos;</source>
        <translation>1 byte per character, like &apos;a&apos;</translation>
    </message>
    <message>
        <source>每个字占用2个字节，如汉字&apos;每&apos;</source>
        <translation>2 bytes per character, like &apos;每&apos;</translation>
    </message>
    <message>
        <source>手工输入或</source>
        <translation>Type, or</translation>
    </message>
    <message>
        <source>从文件打开</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>生成代码</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>请在这里输入您要处理的字串</source>
        <translation>Type the text to convert here</translation>
    </message>
    <message>
        <source>生成的C语言代码：</source>
        <translation>C code:</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存到文本文件</source>
        <translation>Save to File</translation>
    </message>
    <message>
        <source>C语言代码</source>
        <translation>C code</translation>
    </message>
    <message>
        <source>生成的汇编代码：</source>
        <translation>Assembler code:</translation>
    </message>
    <message>
        <source>汇编代码</source>
        <translation>Assembler code</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>未生成代码。</source>
        <translation>No code was made.</translation>
    </message>
    <message>
        <source>已取消，输出框保持原样。</source>
        <translation>Cancelled; the output boxes are unchanged.</translation>
    </message>
    <message>
        <source>有%1个字块拆开了汉字，第一处在第%2行；中英文混排时请选“每个字占用1个字节”。</source>
        <translation>%1 piece(s) cut a Chinese character, the first on line %2; for mixed text choose &quot;1 byte per character&quot;.</translation>
    </message>
    <message>
        <source>文件未保存。</source>
        <translation>The file was not saved.</translation>
    </message>
    <message>
        <source>文件未载入。</source>
        <translation>The file was not loaded.</translation>
    </message>
    <message>
        <source>已按%1读入</source>
        <translation>Read as %1</translation>
    </message>
    <message>
        <source>改按%1重新读入</source>
        <translation>Read again as %1</translation>
    </message>
</context>
</TS>
