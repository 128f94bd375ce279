<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Cli</name>
    <message>
        <source>--from 只能是 taobao 或 paipai</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分类不存在：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--rename 需要与 --into 一起使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--range 只能是 all、main 或 sub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件已存在：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（用 --existing overwrite 或 merge 处理已有文件）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to 只能是 tb4、tb5、paipai 或 generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--pictures 只能是 same、images 或 none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--existing 只能是 overwrite、merge 或 fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分类编号无效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--existing 只能是 overwrite、merge、ignore 或 fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出已取消：目标文件已存在（用 --existing 选择处理方式）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to 只能是 tb4、tb5 或 paipai</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建临时目录：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> → 否</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项 %1 缺少参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知选项：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用法：rowshift-cli [--home DIR] </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用法：rowshift-cli [--home DIR] [--lang zh|en] COMMAND [ARGS]
命令：
  categories                 列出所有分类
  import FILE [--from taobao|paipai] [--pictures DIR] [--into CID [--rename]]
                             导入一个CSV文件，输出目标分类编号
  import-dir DIR [--from taobao|paipai] [--range all|main|sub] [--prefix P] [--suffix S]
             [--pictures same|images|none|DIR] [--into CID [--rename]]
                             导入整个目录
  export CID --to tb4|tb5|paipai|generic -o FILE [--ticked] [--pictures same|images|none]
             [--existing overwrite|merge|fail]
                             导出一个分类
  export-tree CID[,CID...] --to tb4|tb5|paipai|generic -o DIR [--range all|main|sub]
             [--prefix P] [--suffix S] [--pictures same|images|none|DIR]
             [--existing overwrite|merge|ignore|fail]
                             导出多个分类（含子分类）到目录
  convert FILE --to tb4|tb5|paipai -o OUT [--from taobao|paipai] [--pictures DIR]
                             把一个文件转换为另一种格式
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
