<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BatchEdit</name>
    <message>
        <source>替换列表 %1 第 %2 行格式错误：应为“原文字&lt;TAB&gt;新文字”</source>
        <translation>Replacement list %1, line %2: wrong format, expected &quot;old text&lt;TAB&gt;new text&quot;</translation>
    </message>
    <message>
        <source>%1：描述文件不存在 %2</source>
        <translation>%1: description file not found: %2</translation>
    </message>
    <message>
        <source>%1：描述文件无法读取 %2（%3）</source>
        <translation>%1: could not read description file %2 (%3)</translation>
    </message>
    <message>
        <source>写入描述文件失败：%1（%2）</source>
        <translation>Could not write description file: %1 (%2)</translation>
    </message>
    <message>
        <source>正在预览批量编辑…</source>
        <translation>Previewing batch edit…</translation>
    </message>
    <message>
        <source>正在批量编辑…</source>
        <translation>Batch editing…</translation>
    </message>
    <message>
        <source>图片名称“%1”改为“%2”后不能作为文件名</source>
        <translation>Picture name &quot;%1&quot; changed to &quot;%2&quot; is not a valid file name</translation>
    </message>
    <message>
        <source>图片“%1”和“%2”将得到同一个名称“%3”</source>
        <translation>Pictures &quot;%1&quot; and &quot;%2&quot; would get the same name &quot;%3&quot;</translation>
    </message>
    <message>
        <source>图片“%1”已存在，不能把“%2”改为这个名称</source>
        <translation>Picture &quot;%1&quot; already exists, cannot rename &quot;%2&quot; to this name</translation>
    </message>
    <message>
        <source>所有商品的标题都将变为空</source>
        <translation>All items would get an empty title</translation>
    </message>
    <message>
        <source>价格或数量将小于零或超出范围，整个编辑未执行：%1%2</source>
        <translation>Price or quantity would be below zero or out of range; nothing was edited: %1%2</translation>
    </message>
    <message>
        <source>没有选择任何编辑操作</source>
        <translation>No edit operation selected</translation>
    </message>
    <message>
        <source>批量编辑已取消，没有任何改动</source>
        <translation>Batch edit cancelled, nothing was changed</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>商家编码</source>
        <translation>Merchant code</translation>
    </message>
    <message>
        <source>图片名称</source>
        <translation>Picture name</translation>
    </message>
    <message>
        <source> 替换</source>
        <translation> replace</translation>
    </message>
    <message>
        <source> %1 组</source>
        <translation> %1 pairs</translation>
    </message>
    <message>
        <source> 前缀 “%1”</source>
        <translation> prefix &quot;%1&quot;</translation>
    </message>
    <message>
        <source> 后缀 “%1”</source>
        <translation> suffix &quot;%1&quot;</translation>
    </message>
    <message>
        <source> 截断至 %1 字节</source>
        <translation> cut to %1 bytes</translation>
    </message>
    <message>
        <source> 删除 “%1” 至 “%2”</source>
        <translation> delete &quot;%1&quot; to &quot;%2&quot;</translation>
    </message>
    <message>
        <source> 开头添加</source>
        <translation> add at start</translation>
    </message>
    <message>
        <source> 结尾添加</source>
        <translation> add at end</translation>
    </message>
    <message>
        <source> 删除链接</source>
        <translation> remove links</translation>
    </message>
    <message>
        <source> 删除图片 “%1”</source>
        <translation> remove pictures &quot;%1&quot;</translation>
    </message>
    <message>
        <source> 删除脚本、样式和框架</source>
        <translation> remove scripts, styles and frames</translation>
    </message>
    <message>
        <source>规则“%1”的正则表达式无效：%2</source>
        <translation>Rule &quot;%1&quot;: invalid regular expression: %2</translation>
    </message>
    <message>
        <source>规则“%1”的查找内容为空</source>
        <translation>Rule &quot;%1&quot;: search text is empty</translation>
    </message>
    <message>
        <source>规则“%1”的倍数不能为负数</source>
        <translation>Rule &quot;%1&quot;: multiplier cannot be negative</translation>
    </message>
    <message>
        <source>规则“%1”的取整单位不能为负数</source>
        <translation>Rule &quot;%1&quot;: rounding step cannot be negative</translation>
    </message>
    <message>
        <source>图片改名失败：%1（%2）</source>
        <translation>Could not rename picture: %1 (%2)</translation>
    </message>
    <message>
        <source>分类 %1</source>
        <translation>category %1</translation>
    </message>
    <message>
        <source>（含子分类）</source>
        <translation> (with sub-categories)</translation>
    </message>
    <message>
        <source>（仅勾选）</source>
        <translation> (ticked only)</translation>
    </message>
    <message>
        <source>分类 %1 正在被另一个批量编辑修改，等待它完成…</source>
        <translation>Category %1 is being changed by another batch edit; waiting for it to finish…</translation>
    </message>
    <message>
        <source>分类 %1 正在被另一个批量编辑修改，等待 %2 秒后仍未完成，本次没有任何改动，请稍后再试</source>
        <translation>Category %1 is being changed by another batch edit, still after %2 seconds; nothing was changed, please try again later</translation>
    </message>
    <message>
        <source>没有可以撤销的批量编辑</source>
        <translation>There is no batch edit to undo</translation>
    </message>
    <message>
        <source>没有编号为 %1 的批量编辑（只能撤销编辑记录中列出的编辑）</source>
        <translation>There is no batch edit number %1 (only the edits of the history can be undone)</translation>
    </message>
    <message>
        <source>正在撤销批量编辑 #%1…</source>
        <translation>Undoing batch edit #%1…</translation>
    </message>
    <message>
        <source>无法撤销编辑 #%1：这些商品在编辑之后又被改动过：%2。没有任何改动。</source>
        <translation>Cannot undo edit #%1: these items were changed again after it: %2. Nothing was changed.</translation>
    </message>
    <message>
        <source>无法撤销编辑 #%1：之后的编辑 %2 又改动了这些商品：%3。请先撤销编辑 #%4。没有任何改动。</source>
        <translation>Cannot undo edit #%1: the later edit(s) %2 changed these items again: %3. Undo edit #%4 first. Nothing was changed.</translation>
    </message>
    <message>
        <source>撤销已取消，没有任何改动</source>
        <translation>Undo cancelled; nothing was changed</translation>
    </message>
    <message>
        <source>撤销记录无效：%1.%2</source>
        <translation>Invalid undo record: %1.%2</translation>
    </message>
    <message>
        <source>无法撤销编辑 #%1：原来的%2“%3”已不存在。没有任何改动。</source>
        <translation>Cannot undo edit #%1: the original %2 &quot;%3&quot; no longer exists. Nothing was changed.</translation>
    </message>
    <message>
        <source>描述文件</source>
        <translation>description file</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Variants</translation>
    </message>
    <message>
        <source> “%1”改名为“%2”</source>
        <translation> rename “%1” to “%2”</translation>
    </message>
    <message>
        <source> 删除“%1”</source>
        <translation> remove “%1”</translation>
    </message>
    <message>
        <source> 商家编码 “%1”</source>
        <translation> outer ids “%1”</translation>
    </message>
    <message>
        <source>规则“%1”没有指定规格值</source>
        <translation>Rule “%1” names no value</translation>
    </message>
    <message>
        <source>规则“%1”的新名称不能为空，也不能含有“;”或“:”</source>
        <translation>The new name of rule “%1” must not be empty nor contain “;” or “:”</translation>
    </message>
    <message>
        <source>规则“%1”的编码不能含有“;”或“:”</source>
        <translation>The outer id of rule “%1” must not contain “;” or “:”</translation>
    </message>
    <message numerus="yes">
        <source>%n 个商品的标题将变为空</source>
        <translation>
            <numerusform>%n item would get an empty title</numerusform>
            <numerusform>%n items would get an empty title</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> 等 %n 个商品</source>
        <translation>
            <numerusform> and others, %n item in total</numerusform>
            <numerusform> and others, %n items in total</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>（%n 个商品）</source>
        <translation>
            <numerusform> (%n item)</numerusform>
            <numerusform> (%n items)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个商品在编辑之后已被删除，没有恢复</source>
        <translation>
            <numerusform>%n item was deleted after the edit and was not restored</numerusform>
            <numerusform>%n items were deleted after the edit and were not restored</numerusform>
        </translation>
    </message>
    <message>
        <source> 删除违禁词</source>
        <translation> remove forbidden words</translation>
    </message>
    <message>
        <source> =最低 SKU 价格</source>
        <translation> =lowest SKU price</translation>
    </message>
    <message>
        <source> =SKU 数量之和</source>
        <translation> =sum of SKU quantities</translation>
    </message>
    <message>
        <source>规则“%1”没有要删除的词：违禁词列表为空</source>
        <translation>Rule “%1” has no words to remove: the forbidden-word list is empty</translation>
    </message>
    <message>
        <source>规则“%1”只能用于价格或数量</source>
        <translation>Rule “%1” applies to prices or quantities only</translation>
    </message>
    <message>
        <source>调整后的图片“%1”无法保存：%2</source>
        <translation>The fitted picture “%1” could not be saved: %2</translation>
    </message>
    <message>
        <source>图片调整以符合平台要求</source>
        <translation>Pictures fitted to the marketplace</translation>
    </message>
    <message>
        <source>规则“%1”只能用于图片</source>
        <translation>Rule “%1” applies to pictures only</translation>
    </message>
</context>
<context>
    <name>BatchEditDialog</name>
    <message>
        <source>不修改</source>
        <translation>No change</translation>
    </message>
    <message>
        <source>设为</source>
        <translation>Set to</translation>
    </message>
    <message>
        <source>加上</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>减去</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>乘以</source>
        <translation>Multiply by</translation>
    </message>
    <message>
        <source>普通替换</source>
        <translation>Plain replace</translation>
    </message>
    <message>
        <source>忽略大小写</source>
        <translation>Ignore case</translation>
    </message>
    <message>
        <source>忽略全角半角</source>
        <translation>Ignore full/half width</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>原文字</source>
        <translation>Old text</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>批量编辑</source>
        <translation>Batch edit</translation>
    </message>
    <message>
        <source>包含子分类</source>
        <translation>Include subcategories</translation>
    </message>
    <message>
        <source>只编辑勾选的商品</source>
        <translation>Only edit ticked items</translation>
    </message>
    <message>
        <source>分类：%1</source>
        <translation>Category: %1</translation>
    </message>
    <message>
        <source>价格和数量</source>
        <translation>Price and quantity</translation>
    </message>
    <message>
        <source>标题和编码</source>
        <translation>Title and code</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>修改前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>修改后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>预览(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>执行(&amp;O)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>预览（前 %1 处修改）：</source>
        <translation>Preview (first %1 changes):</translation>
    </message>
    <message>
        <source>读取批量编辑设置失败：%1</source>
        <translation>Could not read batch edit settings: %1</translation>
    </message>
    <message>
        <source>只修改价格在此范围内的商品：</source>
        <translation>Only change items with a price in this range:</translation>
    </message>
    <message>
        <source>价格尾数改为 .9</source>
        <translation>Make prices end in .9</translation>
    </message>
    <message>
        <source>只修改数量在此范围内的商品：</source>
        <translation>Only change items with a quantity in this range:</translation>
    </message>
    <message>
        <source>价格：</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>取整单位：</source>
        <translation>Rounding step:</translation>
    </message>
    <message>
        <source>数量：</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>标题截断至</source>
        <translation>Cut title to</translation>
    </message>
    <message>
        <source>替换方式：</source>
        <translation>Match mode:</translation>
    </message>
    <message>
        <source>标题替换：</source>
        <translation>Replace in title:</translation>
    </message>
    <message>
        <source>标题前缀：</source>
        <translation>Title prefix:</translation>
    </message>
    <message>
        <source>标题后缀：</source>
        <translation>Title suffix:</translation>
    </message>
    <message>
        <source>字节（淘宝最多 60 字节）</source>
        <translation>bytes (Taobao allows at most 60 bytes)</translation>
    </message>
    <message>
        <source>商家编码前缀：</source>
        <translation>Merchant code prefix:</translation>
    </message>
    <message>
        <source>商家编码后缀：</source>
        <translation>Merchant code suffix:</translation>
    </message>
    <message>
        <source>载入替换列表…</source>
        <translation>Load replacement list…</translation>
    </message>
    <message>
        <source>保存替换列表…</source>
        <translation>Save replacement list…</translation>
    </message>
    <message>
        <source>删除每一处</source>
        <translation>Delete every occurrence</translation>
    </message>
    <message>
        <source>连同开始和结束文字一起删除</source>
        <translation>Also delete the start and end text</translation>
    </message>
    <message>
        <source>在开头添加：</source>
        <translation>Add at start:</translation>
    </message>
    <message>
        <source>在结尾添加：</source>
        <translation>Add at end:</translation>
    </message>
    <message>
        <source>删除链接（保留链接文字）</source>
        <translation>Remove links (keep link text)</translation>
    </message>
    <message>
        <source>删除地址符合此模式的图片：</source>
        <translation>Remove pictures whose address matches:</translation>
    </message>
    <message>
        <source>例如 *.oldshop.com/*，留空删除所有图片</source>
        <translation>e.g. *.oldshop.com/*, leave empty to remove all pictures</translation>
    </message>
    <message>
        <source>删除脚本、样式和框架</source>
        <translation>Remove scripts, styles and frames</translation>
    </message>
    <message>
        <source>描述替换：</source>
        <translation>Replace in description:</translation>
    </message>
    <message>
        <source>删除从：</source>
        <translation>Delete from:</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>修改图片名称（同时改名图片文件）</source>
        <translation>Rename pictures (also renames the picture files)</translation>
    </message>
    <message>
        <source>注意：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>被截断的标题：</source>
        <translation>Truncated titles:</translation>
    </message>
    <message>
        <source>请先设置至少一项编辑操作。</source>
        <translation>Please set at least one edit operation first.</translation>
    </message>
    <message>
        <source>正在预览批量编辑...</source>
        <translation>Previewing batch edit...</translation>
    </message>
    <message>
        <source>正在批量编辑...</source>
        <translation>Batch editing...</translation>
    </message>
    <message>
        <source>批量编辑已取消，没有任何改动。</source>
        <translation>Batch edit cancelled, nothing was changed.</translation>
    </message>
    <message>
        <source>载入替换列表</source>
        <translation>Load replacement list</translation>
    </message>
    <message>
        <source>文本文件 (*.txt);;所有文件 (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>保存替换列表</source>
        <translation>Save replacement list</translation>
    </message>
    <message>
        <source>保存批量编辑设置失败：%1</source>
        <translation>Could not save batch edit settings: %1</translation>
    </message>
    <message>
        <source>批量编辑(&amp;P)…</source>
        <translation>&amp;Batch edit…</translation>
    </message>
    <message>
        <source>请先选择一个分类。</source>
        <translation>Please select a category first.</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>电脑/用户</source>
        <translation>Computer/user</translation>
    </message>
    <message>
        <source>范围</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>摘要</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>撤销所选批量编辑(&amp;U)</source>
        <translation>&amp;Undo the selected batch edit</translation>
    </message>
    <message>
        <source>最近的批量编辑：</source>
        <translation>Latest batch edits:</translation>
    </message>
    <message>
        <source>撤销批量编辑 #%1？</source>
        <translation>Undo batch edit #%1?</translation>
    </message>
    <message>
        <source>正在撤销批量编辑...</source>
        <translation>Undoing the batch edit...</translation>
    </message>
    <message>
        <source>已撤销批量编辑 #%1。</source>
        <translation>Batch edit #%1 undone.</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Variants</translation>
    </message>
    <message numerus="yes">
        <source>%1：%n 个商品</source>
        <translation>
            <numerusform>%1: %n item</numerusform>
            <numerusform>%1: %n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>共 %n 个商品，将修改 %1 个</source>
        <translation>
            <numerusform>%n item in total, %1 will be changed</numerusform>
            <numerusform>%n items in total, %1 will be changed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>共 %n 个商品，已修改 %1 个</source>
        <translation>
            <numerusform>%n item in total, %1 changed</numerusform>
            <numerusform>%n items in total, %1 changed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>批量编辑完成，共修改 %n 个商品。</source>
        <translation>
            <numerusform>Batch edit finished, %n item changed.</numerusform>
            <numerusform>Batch edit finished, %n items changed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CategoryDialog</name>
    <message>
        <source>添加分类</source>
        <translation>Add category</translation>
    </message>
    <message>
        <source>&amp;Q确定</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;C取消</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>分类名称:</source>
        <translation>Category name:</translation>
    </message>
    <message>
        <source>导入路径:</source>
        <translation>Imported from:</translation>
    </message>
    <message>
        <source>分类名称不能为空...</source>
        <translation>The category name cannot be empty.</translation>
    </message>
</context>
<context>
    <name>CategoryTree</name>
    <message>
        <source>全部分类</source>
        <translation>All categories</translation>
    </message>
</context>
<context>
    <name>CheckBeforeExportDialog</name>
    <message>
        <source>导出前检查</source>
        <translation>Check before export</translation>
    </message>
    <message>
        <source>。修改后再导出，还是仍然导出？</source>
        <translation>. Fix the items first, or export anyway?</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>仍然导出</source>
        <translation>Export anyway</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>检查未能进行：%1</source>
        <translation>The check could not run: %1</translation>
    </message>
</context>
<context>
    <name>CheckProblemModel</name>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>级别</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>宝贝</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>CheckProblemsWindow</name>
    <message>
        <source>淘宝助理4.X格式</source>
        <translation>Taobao assistant 4.x</translation>
    </message>
    <message>
        <source>淘宝助理5.X格式</source>
        <translation>Taobao assistant 5.x</translation>
    </message>
    <message>
        <source>拍拍助理格式</source>
        <translation>Paipai assistant</translation>
    </message>
    <message>
        <source>检查商品</source>
        <translation>Check items</translation>
    </message>
    <message>
        <source>目标格式：</source>
        <translation>Target layout:</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>当前表格中没有宝贝 %1。</source>
        <translation>Item %1 is not in the current grid.</translation>
    </message>
    <message>
        <source>正在检查商品...</source>
        <translation>Checking items...</translation>
    </message>
    <message>
        <source>检查商品(&amp;K)…</source>
        <translation>Chec&amp;k items…</translation>
    </message>
    <message>
        <source>请先选择一个分类。</source>
        <translation>Please select a category first.</translation>
    </message>
    <message>
        <source>作为批量编辑执行：先预览，可以撤销</source>
        <translation>Runs as a batch edit: previewed first, can be undone</translation>
    </message>
    <message>
        <source>没有需要修改的商品。</source>
        <translation>No item needs this change.</translation>
    </message>
    <message>
        <source>撤销“%1”</source>
        <translation>Undo “%1”</translation>
    </message>
    <message>
        <source>撤销批量编辑 #%1？</source>
        <translation>Undo batch edit #%1?</translation>
    </message>
</context>
<context>
    <name>Checks</name>
    <message>
        <source>正在检查商品…</source>
        <translation>Checking items…</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>宝贝 %1「%2」</source>
        <translation>Item %1 “%2”</translation>
    </message>
    <message>
        <source>标题与宝贝 %1 相同</source>
        <translation>the title is the same as item %1&apos;s</translation>
    </message>
    <message>
        <source>商家编码 %1 与宝贝 %2 重复</source>
        <translation>the outer id %1 is also item %2&apos;s</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>标题为空</source>
        <translation>the title is empty</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>the title</translation>
    </message>
    <message>
        <source>%1含违禁词：%2</source>
        <translation>%1 holds forbidden words: %2</translation>
    </message>
    <message>
        <source>价格 %1 不大于 0</source>
        <translation>the price %1 is not above 0</translation>
    </message>
    <message>
        <source>（空）</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>标题有 %1 字节（按 GBK 计），超过 %2 字节</source>
        <translation>the title has %1 bytes (as GBK counts them), more than %2</translation>
    </message>
    <message>
        <source>商家编码有 %1 字节，超过 %2 字节</source>
        <translation>the outer id has %1 bytes, more than %2</translation>
    </message>
    <message>
        <source>宝贝属性有 %1 对，超过 %2 对</source>
        <translation>the properties hold %1 pairs, more than %2</translation>
    </message>
    <message>
        <source>宝贝属性有 %1 字节，超过 %2 字节</source>
        <translation>the properties have %1 bytes, more than %2</translation>
    </message>
    <message>
        <source>销售属性组合的条目“%1”无法解析，价格、数量和属性值未能检查</source>
        <translation>the SKU entry &quot;%1&quot; does not parse: prices, quantities and values could not be checked</translation>
    </message>
    <message>
        <source>价格 %1 不等于最低的 SKU 价格 %2</source>
        <translation>the price %1 is not the lowest SKU price %2</translation>
    </message>
    <message>
        <source>数量 %1 不等于各 SKU 数量之和 %2</source>
        <translation>the quantity %1 is not the sum of the SKU quantities %2</translation>
    </message>
    <message>
        <source>SKU 的属性值 %1 不在宝贝属性中</source>
        <translation>the SKU values %1 are not among the properties</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>the description</translation>
    </message>
    <message>
        <source>描述文件无法读取：%1</source>
        <translation>the description file cannot be read: %1</translation>
    </message>
    <message>
        <source>描述有 %1 个字符，少于 %2 个</source>
        <translation>the description has %1 characters, fewer than %2</translation>
    </message>
    <message>
        <source>描述有 %1 个字符，超过 %2 个</source>
        <translation>the description has %1 characters, more than %2</translation>
    </message>
    <message>
        <source>描述含其他店铺的链接：%1</source>
        <translation>the description links to other shops: %1</translation>
    </message>
    <message>
        <source>有 %1 张主图，超过 %2 张</source>
        <translation>%1 main pictures, more than %2</translation>
    </message>
    <message>
        <source>%1（不是图片）</source>
        <translation>%1 (not a picture)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1（%2 MB）</source>
        <translation>%1 (%2 MB)</translation>
    </message>
    <message>
        <source>没有主图</source>
        <translation>no main picture</translation>
    </message>
    <message>
        <source>主图 %1 不在图片库中</source>
        <translation>the main pictures %1 are not in the picture store</translation>
    </message>
    <message>
        <source>主图不是 JPEG 或 GIF：%1</source>
        <translation>main pictures not in JPEG or GIF: %1</translation>
    </message>
    <message>
        <source>主图超过 3 MB：%1</source>
        <translation>main pictures over 3 MB: %1</translation>
    </message>
    <message>
        <source>标题有 %1 个字符，超过拍拍格式的 %2 个</source>
        <translation>the title has %1 characters, more than the Paipai layout&apos;s %2</translation>
    </message>
    <message>
        <source>图片名超过拍拍格式的 %1 个字符：%2</source>
        <translation>picture names longer than the Paipai layout&apos;s %1 characters: %2</translation>
    </message>
    <message>
        <source>有 %1 个规格（SKU），拍拍格式只导出价格和总数量</source>
        <translation>%1 variants (SKUs): the Paipai layout takes only the price and the total quantity</translation>
    </message>
    <message>
        <source>有多个规格（SKU），拍拍格式只导出价格和总数量</source>
        <translation>variants (SKUs): the Paipai layout takes only the price and the total quantity</translation>
    </message>
    <message>
        <source>价格 %1 超出拍拍格式的范围（最多 12 位整数、2 位小数）</source>
        <translation>the price %1 does not fit the Paipai layout (at most 12 digits before the point and 2 after it)</translation>
    </message>
    <message numerus="yes">
        <source>检查了 %n 个宝贝：</source>
        <translation>
            <numerusform>Checked %n item: </numerusform>
            <numerusform>Checked %n items: </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个错误，</source>
        <translation>
            <numerusform>%n error, </numerusform>
            <numerusform>%n errors, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个警告</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
    <message>
        <source>Handle %1 与宝贝 %2 相同，导出时会加上序号</source>
        <translation>the handle %1 is the same as item %2&apos;s: the export adds a number to it</translation>
    </message>
    <message>
        <source>SKU 编码 %1 已被使用</source>
        <translation>the SKU code %1 is already taken</translation>
    </message>
    <message>
        <source>销售属性组合的条目“%1”无法解析，规格未能检查</source>
        <translation>the entry &quot;%1&quot; of the SKU combinations does not parse: the variants could not be checked</translation>
    </message>
    <message>
        <source>价格 %1 不是普通的小数（如 12.50）</source>
        <translation>the price %1 is not a plain decimal (such as 12.50)</translation>
    </message>
    <message>
        <source>有 %1 张图片，但没有图片网址：文件中的图片地址将为空</source>
        <translation>%1 picture(s) but no picture address: the file&apos;s picture addresses will be empty</translation>
    </message>
    <message>
        <source>规格有 %1 个属性，Shopify 最多 %2 个：第三个以后的属性将合并到第三个选项中</source>
        <translation>the variants have %1 properties, Shopify takes at most %2: the third and later ones will be folded into the third option</translation>
    </message>
    <message>
        <source>%1（%2×%3）</source>
        <translation>%1 (%2×%3)</translation>
    </message>
    <message>
        <source>图片超过 %1 × %1 像素或 2000 万像素：%2</source>
        <translation>pictures over %1 × %1 pixels or 20 megapixels: %2</translation>
    </message>
    <message>
        <source>标题截断至 %1 字节</source>
        <translation>Cut titles to %1 bytes</translation>
    </message>
    <message>
        <source>删除违禁词</source>
        <translation>Remove forbidden words</translation>
    </message>
    <message>
        <source>价格改为最低 SKU 价格</source>
        <translation>Price to the lowest SKU price</translation>
    </message>
    <message>
        <source>数量改为 SKU 数量之和</source>
        <translation>Quantity to the sum of SKU quantities</translation>
    </message>
    <message>
        <source>调整图片以符合平台要求</source>
        <translation>Fit pictures to the marketplace</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>--from 只能是 taobao 或 paipai</source>
        <translation>--from must be taobao or paipai</translation>
    </message>
    <message>
        <source>分类不存在：</source>
        <translation>No such category: </translation>
    </message>
    <message>
        <source>--rename 需要与 --into 一起使用</source>
        <translation>--rename needs --into</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>--range 只能是 all、main 或 sub</source>
        <translation>--range must be all, main or sub</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>文件已存在：</source>
        <translation>File already exists: </translation>
    </message>
    <message>
        <source>（用 --existing overwrite 或 merge 处理已有文件）</source>
        <translation> (use --existing overwrite or merge for an existing file)</translation>
    </message>
    <message>
        <source>--pictures 只能是 same、images 或 none</source>
        <translation>--pictures must be same, images or none</translation>
    </message>
    <message>
        <source>--existing 只能是 overwrite、merge 或 fail</source>
        <translation>--existing must be overwrite, merge or fail</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>分类编号无效：</source>
        <translation>Invalid category number: </translation>
    </message>
    <message>
        <source>--existing 只能是 overwrite、merge、ignore 或 fail</source>
        <translation>--existing must be overwrite, merge, ignore or fail</translation>
    </message>
    <message>
        <source>导出已取消：目标文件已存在（用 --existing 选择处理方式）</source>
        <translation>Export cancelled: the target file exists (choose what to do with --existing)</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>无法创建临时目录：</source>
        <translation>Cannot create a temporary folder: </translation>
    </message>
    <message>
        <source> → 否</source>
        <translation> → No</translation>
    </message>
    <message>
        <source>选项 %1 缺少参数</source>
        <translation>Option %1 needs a value</translation>
    </message>
    <message>
        <source>未知选项：%1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>用法：rowshift-cli [--home DIR] </source>
        <translation>Usage: rowshift-cli [--home DIR] </translation>
    </message>
    <message>
        <source>未知的参数：</source>
        <translation>Unknown argument:</translation>
    </message>
    <message>
        <source> 缺少参数</source>
        <translation> needs a value</translation>
    </message>
    <message>
        <source>参数无效：</source>
        <translation>Invalid argument:</translation>
    </message>
    <message>
        <source>需要分类编号：CID[,CID...]</source>
        <translation>Category ID required: CID[,CID...]</translation>
    </message>
    <message>
        <source>没有编辑操作</source>
        <translation>No edit operations</translation>
    </message>
    <message>
        <source>警告：</source>
        <translation>Warning:</translation>
    </message>
    <message>
        <source>将改动的商品</source>
        <translation>Items to be changed</translation>
    </message>
    <message>
        <source>改动的商品</source>
        <translation>Changed items</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>已撤销：</source>
        <translation>Undone:</translation>
    </message>
    <message>
        <source>标题已截断</source>
        <translation>Title truncated</translation>
    </message>
    <message>
        <source>用法：rowshift-cli [--home DIR] [--db CONN] </source>
        <translation>Usage: rowshift-cli [--home DIR] [--db CONN] </translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copying</translation>
    </message>
    <message>
        <source>复制失败，目标数据库没有改变：</source>
        <translation>The copy failed; the target database is unchanged: </translation>
    </message>
    <message>
        <source>当前数据库是本机的数据库文件，描述文件和图片已在主目录中：请用 --db 指定服务器数据库</source>
        <translation>The catalog is a local database file whose descriptions and pictures are in the home already: name a server catalog with --db</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Uploading</translation>
    </message>
    <message>
        <source>编辑编号</source>
        <translation>Edit number</translation>
    </message>
    <message>
        <source>目录中没有要导入的CSV文件（只进入名称以“%1”结尾的子目录；--suffix &apos;&apos; 进入所有子目录）：%2</source>
        <translation>The folder holds no CSV file to import (only sub-folders whose names end in “%1” are entered; --suffix &apos;&apos; enters every sub-folder): %2</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source> [规格]</source>
        <translation> [variant]</translation>
    </message>
    <message>
        <source>用户输入</source>
        <translation>Typed-in properties</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Variants</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>商家编码</source>
        <translation>Merchant code</translation>
    </message>
    <message>
        <source>问题</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>--handles 只能是 title 或 code</source>
        <translation>--handles must be title or code</translation>
    </message>
    <message>
        <source>--to 只能是 tb4、tb5、paipai、generic、shopify 或 woocommerce</source>
        <translation>--to must be tb4, tb5, paipai, generic, shopify or woocommerce</translation>
    </message>
    <message>
        <source>--to 只能是 tb4、tb5、paipai、shopify 或 woocommerce</source>
        <translation>--to must be tb4, tb5, paipai, shopify or woocommerce</translation>
    </message>
    <message>
        <source>价格范围应写作 MIN:MAX：</source>
        <translation>The price range must read MIN:MAX: </translation>
    </message>
    <message>
        <source>数量范围应写作 MIN:MAX：</source>
        <translation>The quantity range must read MIN:MAX: </translation>
    </message>
    <message>
        <source>提示：此数据库没有搜索索引，查找将逐行扫描，可能较慢。</source>
        <translation>Note: this database has no search index; finding reads every row and may be slow.</translation>
    </message>
    <message>
        <source>没有找到匹配的商品</source>
        <translation>No matching items found</translation>
    </message>
    <message>
        <source>--for 只能是 taobao4、taobao5 或 paipai</source>
        <translation>--for must be taobao4, taobao5 or paipai</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>检查未能进行：</source>
        <translation>The check could not run: </translation>
    </message>
    <message>
        <source>（rowshift-cli check %1 --for %2 列出这些问题）</source>
        <translation> (rowshift-cli check %1 --for %2 lists them)</translation>
    </message>
    <message>
        <source>--from 只能是 taobao、paipai、shopify 或 woocommerce</source>
        <translation>--from must be taobao, paipai, shopify or woocommerce</translation>
    </message>
    <message>
        <source>用法：rowshift-cli [--home DIR] [--db CONN] [--lang zh|en] COMMAND [ARGS]
  --db CONN                  使用数据库服务器上的目录，例如
                             Driver=QPSQL;Host=H;Port=5432;Database=D;User=U;SslMode=require
                             （也可用环境变量 ROWSHIFT_DB；密码来自 PGPASSWORD 或 ~/.pgpass）
命令：
  categories                 列出所有分类
  import FILE [--from taobao|paipai|shopify|woocommerce] [--pictures DIR] [--into CID [--rename]]
                             导入一个CSV文件，输出目标分类编号
  import-dir DIR [--from taobao|paipai] [--range all|main|sub] [--prefix P] [--suffix S]
             [--pictures same|images|none|DIR] [--into CID [--rename]]
                             导入整个目录
  export CID --to tb4|tb5|paipai|generic|shopify|woocommerce -o FILE [--ticked]
             [--pictures same|images|none] [--existing overwrite|merge|fail] [--no-check]
             [--image-base-url URL] [--vendor NAME] [--handles title|code]
                             导出一个分类（先检查商品，在标准错误输出中说明问题数）
  export-tree CID[,CID...] --to tb4|tb5|paipai|generic|shopify|woocommerce -o DIR
             [--range all|main|sub] [--prefix P] [--suffix S] [--pictures same|images|none|DIR]
             [--existing overwrite|merge|ignore|fail] [--image-base-url URL] [--vendor NAME]
             [--handles title|code]
                             导出多个分类（含子分类）到目录
  convert FILE --to tb4|tb5|paipai|shopify|woocommerce -o OUT [--from taobao|paipai]
             [--pictures DIR] [--image-base-url URL] [--vendor NAME] [--handles title|code]
             [--no-check]
                             把一个文件转换为另一种格式
  Shopify/WooCommerce:       --image-base-url 图片上传后的网址前缀，--vendor 店铺名称，
                             --handles code 用商家编码生成 Handle
  edit CID[,CID...] [--with-sub] [--ticked] OPERATION... [--dry-run]
                             批量编辑商品（rowshift-cli edit --help 列出操作）
  check CID[,CID...] --for taobao4|taobao5|paipai [--ticked]
                             检查商品是否符合目标格式的要求，每个问题一行；有错误时退出码为 1
  undo-edit [EDIT_ID]        撤销一次批量编辑（默认最近一次）
  edits                      列出最近的批量编辑：编号、时间、电脑/用户、范围、摘要
  show ITEM                  显示一个商品及其规格（属性、值的名称、每个规格的价格、数量和商家编码）
  copy-store --to CONN|FILE  把全部数据（分类、商品、描述文件和图片）复制到另一个空的数据库
  copy-store --from CONN|FILE
                             从另一个数据库把全部数据复制到当前的空数据库
  upload-media               把主目录 desc/ 和 images/ 中服务器数据库（--db）还没有的文件上传到服务器
</source>
        <translation>Usage: rowshift-cli [--home DIR] </translation>
    </message>
    <message numerus="yes">
        <source>已复制 %n 个分类、</source>
        <translation>
            <numerusform>Copied %n category, </numerusform>
            <numerusform>Copied %n categories, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 行商品数据、</source>
        <translation>
            <numerusform>%n item row, </numerusform>
            <numerusform>%n item rows, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个描述文件、</source>
        <translation>
            <numerusform>%n description file, </numerusform>
            <numerusform>%n description files, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 张图片</source>
        <translation>
            <numerusform>%n picture</numerusform>
            <numerusform>%n pictures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>注意：%n 个数字字段中的文字（不是数字）无法存入服务器数据库，已留空</source>
        <translation>
            <numerusform>Note: %n text in a number field (not a number) cannot be stored in the server database and was left empty</numerusform>
            <numerusform>Note: %n texts in number fields (not numbers) cannot be stored in the server database and were left empty</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>注意：%n 个文字中的空字符（U+0000）无法存入服务器数据库，已去掉</source>
        <translation>
            <numerusform>Note: %n text held NUL characters (U+0000), which a server database cannot hold; they were left out</numerusform>
            <numerusform>Note: %n texts held NUL characters (U+0000), which a server database cannot hold; they were left out</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已上传 %n 个描述文件、</source>
        <translation>
            <numerusform>Uploaded %n description file and </numerusform>
            <numerusform>Uploaded %n description files and </numerusform>
        </translation>
    </message>
    <message>
        <source>--for 需要与 --problems 一起使用</source>
        <translation>--for needs --problems</translation>
    </message>
    <message>
        <source>  find TEXT [--category CID] [--price MIN:MAX] [--quantity MIN:MAX]
           [--problems [--for taobao4|taobao5|paipai]]
                             查找标题、商家编码或SKU编码含有TEXT的商品（含子分类），输出编号、分类和标题；
                             --problems 只列出检查发现问题的商品（默认按 taobao5 检查）
</source>
        <translation>  find TEXT [--category CID] [--price MIN:MAX] [--quantity MIN:MAX]
           [--problems [--for taobao4|taobao5|paipai]]
                             find the items whose title, merchant code or SKU code holds TEXT
                             (sub-categories included); prints id, category and title;
                             --problems lists only the items a check finds a problem in (taobao5 unless --for)
</translation>
    </message>
    <message>
        <source>--for 只能是 taobao4、taobao5、paipai、shopify 或 woocommerce</source>
        <translation>--for takes taobao4, taobao5, paipai, shopify or woocommerce</translation>
    </message>
    <message>
        <source>  check 的 --for 也可以是 shopify 或 woocommerce（另有 --image-base-url URL、--handles title|code，同 export）
  export-tree 也先检查商品（--no-check 跳过）
  export、export-tree、convert 的 --fit-pictures：
                             导出的图片按目标平台的要求调整（转为 JPEG、缩小尺寸或文件大小），图片库中的原图不变
</source>
        <translation>  check also takes --for shopify or woocommerce (with --image-base-url URL and --handles title|code, as export)
  export-tree checks the items first too (--no-check skips it)
  --fit-pictures of export, export-tree, convert:
                             fit the exported pictures to the target marketplace (to JPEG, smaller dimensions or file size); the picture store keeps the originals
</translation>
    </message>
    <message>
        <source>违禁词列表为空：%1</source>
        <translation>The forbidden-word list is empty: %1</translation>
    </message>
    <message>
        <source>edit CID[,CID...] [--with-sub] [--ticked] OPERATION... [--dry-run]
  数值：--price EXPR  --quantity EXPR（=V、+V、-V、*F）  --round STEP  --ending .9  --range MIN:MAX
  标题：--title-replace OLD NEW  --title-regex PATTERN NEW  --title-prefix T  --title-suffix T  --title-max BYTES
  检查问题的修正：--fit-title（标题截断至 60 字节）  --remove-forbidden-words（标题和描述删除违禁词列表中的词）
        --price-from-skus（价格改为最低 SKU 价格）  --quantity-from-skus（数量改为 SKU 数量之和）
        --fit-pictures LAYOUT（图片调整以符合 taobao4、taobao5 或 shopify 的要求，另存为新图片，原图保留）
  描述：--desc-replace OLD NEW  --desc-regex PATTERN NEW  --desc-replace-list FILE
        --desc-delete-between START END  --desc-prepend FILE  --desc-append FILE
        --desc-remove-links  --desc-remove-images PATTERN  --desc-remove-scripts
  编码：--code-prefix P  --code-suffix S  --code-replace OLD NEW
  图片：--picture-replace OLD NEW
  规格：--value-price [属性:]值 EXPR  --value-quantity [属性:]值 EXPR
        --rename-value [属性:]值 新名称  --remove-value [属性:]值
        --sku-codes PATTERN（{code} 商品的商家编码，{n} 规格序号，{values} 规格的值名称）
  替换方式：--ignore-case  --ignore-width（作用于所有非正则的替换）</source>
        <translation>edit CID[,CID...] [--with-sub] [--ticked] OPERATION... [--dry-run]
  Numbers:     --price EXPR  --quantity EXPR (=V, +V, -V, *F)  --round STEP  --ending .9  --range MIN:MAX
  Title:       --title-replace OLD NEW  --title-regex PATTERN NEW  --title-prefix T  --title-suffix T  --title-max BYTES
  Check fixes: --fit-title (cut titles to 60 bytes)  --remove-forbidden-words (the forbidden-word list out of titles and descriptions)
               --price-from-skus (price to the lowest SKU price)  --quantity-from-skus (quantity to the sum of SKU quantities)
               --fit-pictures LAYOUT (pictures fitted to taobao4, taobao5 or shopify, stored as new pictures, the originals kept)
  Description: --desc-replace OLD NEW  --desc-regex PATTERN NEW  --desc-replace-list FILE
               --desc-delete-between START END  --desc-prepend FILE  --desc-append FILE
               --desc-remove-links  --desc-remove-images PATTERN  --desc-remove-scripts
  Code:        --code-prefix P  --code-suffix S  --code-replace OLD NEW
  Picture:     --picture-replace OLD NEW
  Variants:    --value-price [PROPERTY:]VALUE EXPR  --value-quantity [PROPERTY:]VALUE EXPR
               --rename-value [PROPERTY:]VALUE NAME  --remove-value [PROPERTY:]VALUE
               --sku-codes PATTERN ({code} the item&apos;s outer id, {n} the SKU&apos;s number, {values} its value names)
  Matching:    --ignore-case  --ignore-width (apply to all non-regex replacements)</translation>
    </message>
    <message>
        <source>--fit-pictures 只能用于 taobao4、taobao5 或 shopify：%1</source>
        <translation>--fit-pictures takes taobao4, taobao5 or shopify: %1</translation>
    </message>
</context>
<context>
    <name>ConnectionString</name>
    <message>
        <source>连接字符串中有无法识别的项：%1（可用的项：Driver、Host、Port、Database、User、Password、SslMode）</source>
        <translation>The connection string has keys that are not recognised: %1 (known keys: Driver, Host, Port, Database, User, Password, SslMode)</translation>
    </message>
    <message>
        <source>连接字符串中的 %1 过长：%2 个字符，最多 %3 个。</source>
        <translation>The connection string&apos;s %1 is too long: %2 characters, at most %3.</translation>
    </message>
    <message>
        <source>连接字符串中的 %1 含有控制字符（如换行符），请检查后重新输入。</source>
        <translation>The connection string&apos;s %1 holds control characters (such as a line break); check it and enter it again.</translation>
    </message>
    <message>
        <source>连接字符串缺少 Driver 项：请写 Driver=QPSQL（数据库服务器）或 Driver=QSQLITE（数据库文件）。</source>
        <translation>The connection string names no Driver: write Driver=QPSQL (a database server) or Driver=QSQLITE (a database file).</translation>
    </message>
    <message>
        <source>不支持的数据库驱动“%1”：请写 Driver=QPSQL（数据库服务器）或 Driver=QSQLITE（数据库文件）。</source>
        <translation>Unsupported database driver “%1”: write Driver=QPSQL (a database server) or Driver=QSQLITE (a database file).</translation>
    </message>
    <message>
        <source>连接字符串缺少 Database 项（数据库名或数据库文件）。</source>
        <translation>The connection string names no Database (a database name or a database file).</translation>
    </message>
    <message>
        <source>端口“%1”无效：应为 1 到 65535 之间的数字。</source>
        <translation>Port “%1” is not valid: it must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>SslMode“%1”无效：可用的值为 disable、allow、prefer、require、verify-ca、verify-full。</source>
        <translation>SslMode “%1” is not valid: use disable, allow, prefer, require, verify-ca or verify-full.</translation>
    </message>
</context>
<context>
    <name>ConnectionStringEditor</name>
    <message>
        <source>连接字符串</source>
        <translation>Connection string</translation>
    </message>
    <message>
        <source>&amp;Q确定</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;C取消</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>驱动(Driver):</source>
        <translation>Driver:</translation>
    </message>
    <message>
        <source>数据库(Database):</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>主机(Host):</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>端口(Port):</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>用户(User):</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>密码(Password):</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>选择数据库文件</source>
        <translation>Choose a database file</translation>
    </message>
    <message>
        <source>数据库文件 (*.db *.sqlite *.sqlite3);;All Files (*.*)</source>
        <translation>Database files (*.db *.sqlite *.sqlite3);;All Files (*.*)</translation>
    </message>
</context>
<context>
    <name>Csv</name>
    <message>
        <source>第%1行：%2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>有%1个字段，标题行有%2个</source>
        <translation>it has %1 fields, the header has %2</translation>
    </message>
    <message>
        <source>引号后面不是逗号或行尾</source>
        <translation>a closing quote is followed by something other than a comma or the end of the line</translation>
    </message>
    <message>
        <source>未加引号的字段中有引号</source>
        <translation>a quote inside an unquoted field</translation>
    </message>
    <message>
        <source>引号外有单独的换行符</source>
        <translation>a lone line break outside quotes</translation>
    </message>
    <message>
        <source>引号没有结束</source>
        <translation>a quote that is never closed</translation>
    </message>
    <message>
        <source>文件不是UTF-8文本</source>
        <translation>The file is not UTF-8 text</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>当前CSV文件【%1】</source>
        <translation>CSV file [%1]</translation>
    </message>
    <message>
        <source>错误信息：</source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>“4.X系列的淘宝助理”</source>
        <translation>Taobao Assistant 4.x</translation>
    </message>
    <message>
        <source>“5.X系列的淘宝助理”</source>
        <translation>Taobao Assistant 5.x</translation>
    </message>
    <message>
        <source>“最新版本的拍拍助理”</source>
        <translation>the latest Paipai Assistant</translation>
    </message>
    <message>
        <source>当前CSV文件：</source>
        <translation>CSV file: </translation>
    </message>
    <message>
        <source>软件无法识别，可能不是标准格式。</source>
        <translation>Rowshift cannot read it; it may not be in a standard layout.</translation>
    </message>
    <message>
        <source>请先导入%1转换为标准格式再使用本软件进行转换！</source>
        <translation>Open it in %1 first to save it in the standard layout, then convert it with Rowshift.</translation>
    </message>
    <message>
        <source>不是淘宝助理格式，无法导入。</source>
        <translation>This is not a Taobao Assistant file and cannot be imported.</translation>
    </message>
    <message>
        <source>请偿试使用拍拍助理格式导入！</source>
        <translation>Try importing it as a Paipai Assistant file.</translation>
    </message>
    <message>
        <source>不是拍拍助理格式，无法导入。</source>
        <translation>This is not a Paipai Assistant file and cannot be imported.</translation>
    </message>
    <message>
        <source>请偿试使用淘宝助理格式导入！</source>
        <translation>Try importing it as a Taobao Assistant file.</translation>
    </message>
    <message>
        <source>当前/总数：</source>
        <translation>Done/total: </translation>
    </message>
    <message>
        <source>用户取消了操作</source>
        <translation>Cancelled by the user</translation>
    </message>
    <message>
        <source>出错行号：</source>
        <translation>Line with the error: </translation>
    </message>
    <message>
        <source>逗号</source>
        <translation>comma</translation>
    </message>
    <message>
        <source>文件编码：%1，分隔符：%2</source>
        <translation>File encoding: %1, separator: %2</translation>
    </message>
    <message>
        <source>，第一个无法识别的列：%1</source>
        <translation>, first unrecognised column: %1</translation>
    </message>
    <message>
        <source>表头中的列名大多无法识别，列数也不是已知格式的列数，无法导入。</source>
        <translation>Most column names in the header are not recognised and the column count matches no known layout: the file cannot be imported.</translation>
    </message>
    <message>
        <source>文件中有不是%1编码的字节，整个文件未导入。</source>
        <translation>The file holds bytes that are not valid %1; nothing of it was imported.</translation>
    </message>
    <message>
        <source>表头以逗号分隔，记录以TAB分隔，但记录只有%1个字段，表头有%2列。</source>
        <translation>The header is comma-separated and the records TAB-separated, but a record has only %1 fields while the header has %2 columns.</translation>
    </message>
    <message>
        <source>字段超过%1个字符，可能是引号没有结束，导入已停止。</source>
        <translation>A field is longer than %1 characters, probably a quote that is never closed; the import stopped.</translation>
    </message>
    <message>
        <source>一行超过%1个字符，导入已停止。</source>
        <translation>A line is longer than %1 characters; the import stopped.</translation>
    </message>
</context>
<context>
    <name>DatabaseDialog</name>
    <message>
        <source>数据库配置</source>
        <translation>Database settings</translation>
    </message>
    <message>
        <source>请选择数据库连接源</source>
        <translation>Connect through</translation>
    </message>
    <message>
        <source>使用数据链接文件</source>
        <translation>A data link file</translation>
    </message>
    <message>
        <source>使用连接字符串</source>
        <translation>A connection string</translation>
    </message>
    <message>
        <source>&amp;S保存配置</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;O连接</source>
        <translation>C&amp;onnect</translation>
    </message>
    <message>
        <source>&amp;C取消</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>初始化参数失败，请重试，仍有问题请联系软件开发商！</source>
        <translation>Could not read the settings. Please try again; if the problem remains, contact the developer.</translation>
    </message>
    <message>
        <source>数据库文件 (*.db *.sqlite *.sqlite3);;All Files (*.*)</source>
        <translation>Database files (*.db *.sqlite *.sqlite3);;All Files (*.*)</translation>
    </message>
    <message>
        <source>保存配置成功！</source>
        <translation>Settings saved.</translation>
    </message>
    <message>
        <source>将参数写入配置文件失败，请重试，仍有问题请联系软件开发商！</source>
        <translation>Could not write the settings file. Please try again; if the problem remains, contact the developer.</translation>
    </message>
    <message>
        <source>数据库连接失败，原因: </source>
        <translation>Could not connect to the database. Reason: </translation>
    </message>
    <message>
        <source>请重新配置！</source>
        <translation>Please check the settings.</translation>
    </message>
    <message>
        <source>数据库连接成功，界面数据将重新打开！</source>
        <translation>Connected. The data is reloaded.</translation>
    </message>
    <message>
        <source>数据库连接成功，欢迎使用！</source>
        <translation>Connected. Welcome!</translation>
    </message>
    <message>
        <source>无法在数据库中创建数据表格，请确认该用户有建表的权限。</source>
        <translation>Could not create the tables in the database. Check that the user may create tables.</translation>
    </message>
    <message>
        <source>该文件不是数据库文件，不能用作岚石通的数据库：</source>
        <translation>This file is not a database file and cannot be used as Rowshift&apos;s database: </translation>
    </message>
    <message>
        <source>无法在该位置新建数据库文件：</source>
        <translation>Could not create a database file at this place: </translation>
    </message>
    <message>
        <source>&amp;T测试连接</source>
        <translation>&amp;Test connection</translation>
    </message>
    <message>
        <source>数据库服务器（PostgreSQL）</source>
        <translation>Database server (PostgreSQL)</translation>
    </message>
    <message>
        <source>服务器名称或地址，或 Unix 套接字所在的文件夹</source>
        <translation>The server&apos;s name or address, or the folder of a Unix socket</translation>
    </message>
    <message>
        <source>只用于本次运行，不会保存</source>
        <translation>Used for this session only, never saved</translation>
    </message>
    <message>
        <source>（默认）</source>
        <translation>(default)</translation>
    </message>
    <message>
        <source>主机(Host):</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>端口(Port):</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>数据库(Database):</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>用户(User):</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>密码(Password):</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>加密连接(SslMode):</source>
        <translation>TLS mode:</translation>
    </message>
    <message>
        <source>选择或新建数据库文件</source>
        <translation>Choose or name a database file</translation>
    </message>
    <message>
        <source>数据库文件不存在：</source>
        <translation>The database file does not exist: </translation>
    </message>
    <message>
        <source>连接测试失败，原因: </source>
        <translation>The connection test failed. Reason: </translation>
    </message>
    <message>
        <source>仍然保存这个配置吗？</source>
        <translation>Save this configuration all the same?</translation>
    </message>
    <message>
        <source>连接测试成功！</source>
        <translation>The connection test succeeded.</translation>
    </message>
    <message>
        <source>连接测试成功，但该数据库中还没有岚石通的数据表格；连接时可以创建。</source>
        <translation>The connection test succeeded, but the database holds none of Rowshift&apos;s tables yet; they can be created when you connect.</translation>
    </message>
    <message>
        <source>连接时可以在该位置新建一个空的岚石通数据库。</source>
        <translation>When you connect, a new, empty Rowshift database can be made there.</translation>
    </message>
    <message>
        <source>是否在该位置新建一个空的岚石通数据库？</source>
        <translation>Make a new, empty Rowshift database there?</translation>
    </message>
    <message>
        <source>该数据库中还没有岚石通的数据表格。</source>
        <translation>This database holds none of Rowshift&apos;s tables yet.</translation>
    </message>
    <message>
        <source>是否现在在该数据库中创建这些数据表格？</source>
        <translation>Create the tables in this database now?</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>请重试该功能，如果仍然出现该问题，请联系我们协助解决！</source>
        <translation>Please try again. If the problem remains, contact us for help.</translation>
    </message>
    <message>
        <source>初始化参数失败，请重新打开软件，如果仍然出现该问题，请联系我们协助解决！</source>
        <translation>Could not read the settings. Please restart Rowshift. If the problem remains, contact us for help.</translation>
    </message>
    <message>
        <source>保存参数失败，请重新打开软件，如果仍然出现该问题，请联系我们协助解决！</source>
        <translation>Could not save the settings. Please restart Rowshift. If the problem remains, contact us for help.</translation>
    </message>
</context>
<context>
    <name>EditPreviewDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>EmptyCatalogHint</name>
    <message>
        <source>还没有商品</source>
        <translation>No items yet</translation>
    </message>
    <message>
        <source>从导入开始：选择淘宝助理或拍拍助理导出的CSV文件（或包含这些文件的文件夹），或者直接把文件或文件夹拖到这个窗口里。</source>
        <translation>Start with an import: choose a CSV file written by the Taobao or Paipai assistant (or a folder holding such files), or drop the file or folder onto this window.</translation>
    </message>
    <message>
        <source>导入淘宝助理文件…</source>
        <translation>Import a Taobao assistant file…</translation>
    </message>
    <message>
        <source>导入拍拍助理文件…</source>
        <translation>Import a Paipai assistant file…</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>创建目录失败</source>
        <translation>Could not create the folder</translation>
    </message>
    <message>
        <source>没有数据可以导出，请重新选择！</source>
        <translation>There is nothing to export. Please choose again.</translation>
    </message>
    <message>
        <source>正在复制图片和描述文件……</source>
        <translation>Copying pictures and description files…</translation>
    </message>
    <message>
        <source>写入文件失败！</source>
        <translation>Could not write the file.</translation>
    </message>
    <message>
        <source>导出已取消</source>
        <translation>Export cancelled</translation>
    </message>
    <message>
        <source>当前/总数：%1/%2</source>
        <translation>Done/total: %1/%2</translation>
    </message>
    <message>
        <source>不支持的导出格式：%1</source>
        <translation>Unsupported export layout: %1</translation>
    </message>
    <message>
        <source>文件已经存在：</source>
        <translation>File already exists: </translation>
    </message>
    <message>
        <source>请先输入导出文件完整路径！</source>
        <translation>Please enter the full path of the export file first.</translation>
    </message>
    <message>
        <source>当前文件已经存在，导出将重写或者合并该文件！</source>
        <translation>The file already exists. The export will overwrite it or add to it.</translation>
    </message>
    <message>
        <source>下载之前，建议将该文件转移到其它位置或者重命名该名件。</source>
        <translation>You may want to move or rename the file before you go on.</translation>
    </message>
    <message>
        <source>选择“是”：将重写已有文件，该文件原有内容将丢失。</source>
        <translation>Yes: overwrite the file; its present contents are lost.</translation>
    </message>
    <message>
        <source>选择“否”：将合并已有文件，数据将会追加到该文件末尾。</source>
        <translation>No: merge; the items are added at the end of the file.</translation>
    </message>
    <message>
        <source>选择“取消”：暂时退出不下载。</source>
        <translation>Cancel: stop and export nothing for now.</translation>
    </message>
    <message>
        <source>导出失败，原因：</source>
        <translation>Export failed. Reason: </translation>
    </message>
    <message>
        <source>请重试该功能，如果仍然出现该问题，请联系我们协助解决！</source>
        <translation>Please try again. If the problem remains, contact us for help.</translation>
    </message>
    <message>
        <source>文件路径为空</source>
        <translation>The file path is empty</translation>
    </message>
    <message>
        <source>文件路径是一个目录：</source>
        <translation>The file path is a folder: </translation>
    </message>
    <message>
        <source>无效的分类编号：</source>
        <translation>Invalid category number: </translation>
    </message>
    <message>
        <source>正在导出文件(当前/总数：%1/%2):</source>
        <translation>Exporting files (%1 of %2):</translation>
    </message>
    <message>
        <source>分类不存在：%1</source>
        <translation>No such category: %1</translation>
    </message>
    <message>
        <source>查询导出文件失败，原因：</source>
        <translation>Could not list the files to export. Reason: </translation>
    </message>
    <message>
        <source>将要导出的文件：</source>
        <translation>The export file</translation>
    </message>
    <message>
        <source>已经存在，导出时是否重写、合并还是忽略该文件？</source>
        <translation>already exists. Overwrite it, merge into it, or skip it?</translation>
    </message>
    <message>
        <source>选择“全部”将对所有已存在的文件执行同样的操作。</source>
        <translation>The &quot;all&quot; choices do the same for every file that exists.</translation>
    </message>
    <message>
        <source>导出之前，建议将已存在的文件转移到其它位置或者重命名文件。</source>
        <translation>You may want to move or rename the existing files before you export.</translation>
    </message>
    <message>
        <source>是否继续导出？</source>
        <translation>Go on with the other files?</translation>
    </message>
    <message>
        <source>当前没有CSV文件可导出，请先按上面的步骤操作，点击“查询导出文件”之后，表格里面有记录才可以导出！</source>
        <translation>There are no CSV files to export. Follow the steps above and click &quot;List files to export&quot;; you can export once the table has rows.</translation>
    </message>
    <message>
        <source>打开写入文件失败！</source>
        <translation>Could not open the file for writing.</translation>
    </message>
    <message>
        <source>写入文件大小不符！</source>
        <translation>The written file has the wrong size.</translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>Export finished!</translation>
    </message>
    <message>
        <source>导出成功，是否打开导出文件所在的文件夹？</source>
        <translation>Export finished. Open the folder of the exported file?</translation>
    </message>
    <message>
        <source>是否打开导出文件所在的文件夹？</source>
        <translation>Open the folder of the exported file?</translation>
    </message>
    <message>
        <source>没有给出图片网址，图片地址一栏为空：上传图片后用图片网址重新导出</source>
        <translation>No picture address was given, so the picture address columns are empty: upload the pictures and export again with their address</translation>
    </message>
    <message>
        <source>Shopify和WooCommerce文件不能合并，只能重写</source>
        <translation>Shopify and WooCommerce files cannot be merged, only rewritten</translation>
    </message>
    <message>
        <source>无法创建文件：</source>
        <translation>Cannot create the file: </translation>
    </message>
    <message>
        <source>已取消，</source>
        <translation>Cancelled: </translation>
    </message>
    <message>
        <source>文件未能恢复：</source>
        <translation>the file could not be put back: </translation>
    </message>
    <message>
        <source>文件恢复原样</source>
        <translation>the file is as it was</translation>
    </message>
    <message>
        <source>未写入任何文件</source>
        <translation>no file was written</translation>
    </message>
    <message>
        <source>……还有%1张</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>正在调整图片以符合目标平台要求……</source>
        <translation>Fitting the pictures to the target marketplace…</translation>
    </message>
    <message numerus="yes">
        <source>%n个宝贝的描述文件不存在，已导出为空描述</source>
        <translation>
            <numerusform>%n item had no description file and was exported with an empty description</numerusform>
            <numerusform>%n items had no description file and were exported with an empty description</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n张图片不在图片库中，没有导出</source>
        <translation>
            <numerusform>%n picture was not in the picture store and was not exported</numerusform>
            <numerusform>%n pictures were not in the picture store and were not exported</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n个宝贝的规格属性超过三个，第三个以后的属性已合并到第三个选项中</source>
        <translation>
            <numerusform>%n item has more than three variant properties; the third and later were joined into the third option</numerusform>
            <numerusform>%n items have more than three variant properties; the third and later were joined into the third option</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n个宝贝有多个规格（SKU），拍拍格式只导出了商品的价格和总数量</source>
        <translation>
            <numerusform>%n item has several variants (SKUs); the Paipai layout carries only the item price and total quantity</numerusform>
            <numerusform>%n items have several variants (SKUs); the Paipai layout carries only the item price and total quantity</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n张图片已调整以符合目标平台要求（图片库中的原图不变）：</source>
        <translation>
            <numerusform>%n picture was fitted to the target marketplace (the original in the picture store is unchanged):</numerusform>
            <numerusform>%n pictures were fitted to the target marketplace (the originals in the picture store are unchanged):</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n张图片无法调整，按原样导出：</source>
        <translation>
            <numerusform>%n picture could not be fitted and was exported as it is:</numerusform>
            <numerusform>%n pictures could not be fitted and were exported as they are:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>淘宝助理4.X格式</source>
        <translation>Taobao Assistant 4.x</translation>
    </message>
    <message>
        <source>淘宝助理5.X格式</source>
        <translation>Taobao Assistant 5.x</translation>
    </message>
    <message>
        <source>拍拍助理格式</source>
        <translation>Paipai Assistant</translation>
    </message>
    <message>
        <source>通用格式</source>
        <translation>Generic</translation>
    </message>
    <message>
        <source>导出数据选项</source>
        <translation>Export options</translation>
    </message>
    <message>
        <source>导出单个分类</source>
        <translation>Export one category</translation>
    </message>
    <message>
        <source>导出多个分类</source>
        <translation>Export several categories</translation>
    </message>
    <message>
        <source>&amp;E导出</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>&amp;C取消</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>当前分类的数据</source>
        <translation>All items of the category</translation>
    </message>
    <message>
        <source>勾选的数据</source>
        <translation>Ticked items</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export pictures</translation>
    </message>
    <message>
        <source>与CSV文件同名</source>
        <translation>Same name as the CSV file</translation>
    </message>
    <message>
        <source>导出格式</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>选择分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>导出范围</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>导出文件名</source>
        <translation>Export file</translation>
    </message>
    <message>
        <source>需要导出的分类</source>
        <translation>Categories to export</translation>
    </message>
    <message>
        <source>说明：程序会将子分类导出到子目录，请指定子目录格式，避免与图片目录重复！</source>
        <translation>Note: subcategories are exported into subfolders. Choose a subfolder name pattern that does not clash with the picture folders.</translation>
    </message>
    <message>
        <source>选择导出范围</source>
        <translation>What to export</translation>
    </message>
    <message>
        <source>导出全部分类的数据（包含子分类）</source>
        <translation>All categories (with subcategories)</translation>
    </message>
    <message>
        <source>只导出主分类的数据</source>
        <translation>Main categories only</translation>
    </message>
    <message>
        <source>只导出子分类的数据</source>
        <translation>Subcategories only</translation>
    </message>
    <message>
        <source>是否导出图片</source>
        <translation>Export pictures</translation>
    </message>
    <message>
        <source>导出分类</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>子分类选项</source>
        <translation>Subcategories</translation>
    </message>
    <message>
        <source>图片选项</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>&amp;Q查询导出文件</source>
        <translation>&amp;List files to export</translation>
    </message>
    <message>
        <source>&amp;C清空</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>第四步：</source>
        <translation>Step 4:</translation>
    </message>
    <message>
        <source>结过上面设置后，导出将根据下面表格的设置，可以修改导出信息</source>
        <translation>The export follows the table below; you can still change its rows.</translation>
    </message>
    <message>
        <source>第一步：请选择导出格式</source>
        <translation>Step 1: choose the layout</translation>
    </message>
    <message>
        <source>第二步：请选择需要导出的分类，可以选择多个分类一起导出到指定文件夹</source>
        <translation>Step 2: choose the categories; several can be exported into one folder</translation>
    </message>
    <message>
        <source>第三步：请选择导出目录</source>
        <translation>Step 3: choose the export folder</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>请先选择导出目录！</source>
        <translation>Please choose the export folder first.</translation>
    </message>
    <message>
        <source>请先选择导出哪个分类...</source>
        <translation>Please choose the category to export first.</translation>
    </message>
    <message>
        <source>请先输入导出文件完整路径！</source>
        <translation>Please enter the full path of the export file first.</translation>
    </message>
    <message>
        <source>正在导出数据...</source>
        <translation>Exporting…</translation>
    </message>
    <message>
        <source>Shopify / WooCommerce</source>
        <translation>Shopify / WooCommerce</translation>
    </message>
    <message>
        <source>用商家编码生成Handle</source>
        <translation>Make handles from the outer id (商家编码)</translation>
    </message>
    <message>
        <source>图片网址：</source>
        <translation>Picture address:</translation>
    </message>
    <message>
        <source>店铺名称：</source>
        <translation>Shop name:</translation>
    </message>
    <message>
        <source>调整图片以符合目标平台要求</source>
        <translation>Fit pictures to the target marketplace</translation>
    </message>
    <message>
        <source>导出的图片转为目标平台接受的格式，并缩小到它的尺寸和文件大小上限以内；图片库中的原图不变</source>
        <translation>Exported pictures are converted to a format the marketplace takes and scaled within its dimension and file size limits; the picture store keeps the originals</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>逗号分隔符文件 (*.csv);;All Files (*.*)</source>
        <translation>CSV files (*.csv);;All Files (*.*)</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>文件不存在：</source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>无法创建数据目录：</source>
        <translation>Cannot create the data folder: </translation>
    </message>
</context>
<context>
    <name>FolderOptionPages</name>
    <message>
        <source>子目录名称格式:</source>
        <translation>Subfolder name format:</translation>
    </message>
    <message>
        <source>子分类名称</source>
        <translation>Subcategory name</translation>
    </message>
    <message>
        <source>图片路径设置</source>
        <translation>Picture path settings</translation>
    </message>
    <message>
        <source>与CSV文件同目录同名</source>
        <translation>Same folder and name as the CSV file</translation>
    </message>
    <message>
        <source>与CSV文件同目录，名字为images</source>
        <translation>Same folder as the CSV file, named images</translation>
    </message>
    <message>
        <source>指定目录</source>
        <translation>Chosen folder</translation>
    </message>
</context>
<context>
    <name>GroupByBox</name>
    <message>
        <source>拖动某个列标题到此处即可按该列分组</source>
        <translation>Drag a column header here to group by that column</translation>
    </message>
    <message>
        <source>取消分组</source>
        <translation>Ungroup</translation>
    </message>
</context>
<context>
    <name>HelpLinks</name>
    <message>
        <source>岚石通</source>
        <translation>Rowshift</translation>
    </message>
    <message>
        <source>无法启动网页浏览器。请在浏览器中打开：
%1</source>
        <translation>Could not start the web browser. Please open this in your browser:
%1</translation>
    </message>
    <message>
        <source>找不到使用帮助（manual.html），请重新安装岚石通。</source>
        <translation>The manual (manual.html) was not found; please reinstall Rowshift.</translation>
    </message>
    <message>
        <source>岚石通（Rowshift）%1</source>
        <translation>Rowshift (岚石通) %1</translation>
    </message>
    <message>
        <source>淘宝助理与拍拍助理的商品文件的导入、浏览、编辑和导出。</source>
        <translation>Imports, browses, edits and exports the item files of the Taobao and Paipai assistants.</translation>
    </message>
    <message>
        <source>许可：专有软件，版权归岚石软件所有。</source>
        <translation>Licence: proprietary software, copyright Rowshift.</translation>
    </message>
    <message>
        <source>Qt %1（运行时 %2）</source>
        <translation>Qt %1 (running on %2)</translation>
    </message>
    <message>
        <source>数据库：%1</source>
        <translation>Database: %1</translation>
    </message>
</context>
<context>
    <name>IdList</name>
    <message>
        <source>编号无效：</source>
        <translation>Not a valid number: </translation>
    </message>
    <message>
        <source>需要编号：ID[,ID...]</source>
        <translation>Numbers needed: ID[,ID...]</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>无法创建描述文件目录：</source>
        <translation>Cannot create the description folder: </translation>
    </message>
    <message>
        <source>描述文件已存在：</source>
        <translation>Description file already exists: </translation>
    </message>
    <message>
        <source>无法读取目录：</source>
        <translation>Cannot read the folder: </translation>
    </message>
    <message>
        <source>目录不存在：</source>
        <translation>Folder not found: </translation>
    </message>
    <message>
        <source>没有要导入的文件，请先查询导入文件！</source>
        <translation>There are no files to import. Please list the files to import first.</translation>
    </message>
    <message>
        <source>用户取消了导入。</source>
        <translation>Import cancelled by the user.</translation>
    </message>
    <message>
        <source>正在导入文件(当前/总数：%1/%2):%3</source>
        <translation>Importing files (%1 of %2): %3</translation>
    </message>
    <message>
        <source>表格 %1 中没有字段“%2”</source>
        <translation>Table %1 has no column &quot;%2&quot;</translation>
    </message>
    <message>
        <source>字段数超过了表格的列数（第 %1 列不存在）</source>
        <translation>More fields than the table has columns (there is no column %1)</translation>
    </message>
    <message>
        <source>描述文件写入失败</source>
        <translation>Could not write the description file</translation>
    </message>
    <message>
        <source>宝贝主图超过5张：没有存放第6张主图“%1”的图片列</source>
        <translation>More than 5 main pictures: there is no picture column for the 6th, &quot;%1&quot;</translation>
    </message>
    <message>
        <source>价格“%1”不是数字（不能带货币符号或千位分隔符）</source>
        <translation>price “%1” is not a number (no currency signs or thousands separators)</translation>
    </message>
    <message>
        <source>库存“%1”不是整数</source>
        <translation>stock “%1” is not a whole number</translation>
    </message>
    <message>
        <source>第%1行：%2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>标题行不是%1商品文件的标题行（Shopify要有Handle和Title列，WooCommerce要有Type、SKU、Name和Parent列）</source>
        <translation>the header is not that of a %1 product file (Shopify needs the columns Handle and Title, WooCommerce Type, SKU, Name and Parent)</translation>
    </message>
    <message>
        <source>选项超过三个：Shopify的商品最多有Option1到Option3</source>
        <translation>more than three options: a Shopify product has Option1 to Option3 at most</translation>
    </message>
    <message>
        <source>Handle为空</source>
        <translation>the Handle is empty</translation>
    </message>
    <message>
        <source>Handle在商品中途改变：“%1”的行被其他商品的行隔开，同一商品的行必须连在一起</source>
        <translation>the Handle changes in the middle of a product: the rows of “%1” are split by another product&apos;s rows; a product&apos;s rows must stay together</translation>
    </message>
    <message>
        <source>变体行出现在商品行之前：Handle“%1”的第一行没有Title</source>
        <translation>a variant row comes before its product row: the first row of Handle “%1” has no Title</translation>
    </message>
    <message>
        <source>变体没有父商品（Parent为空）</source>
        <translation>the variation has no parent (Parent is empty)</translation>
    </message>
    <message>
        <source>变体的父商品“%1”不在文件中</source>
        <translation>the variation&apos;s parent “%1” is not in the file</translation>
    </message>
    <message>
        <source>变体的属性“%1”不是父商品“%2”的属性</source>
        <translation>the variation&apos;s attribute “%1” is not an attribute of its parent “%2”</translation>
    </message>
    <message numerus="yes">
        <source>%n 个图片或描述文件链接到其文件夹之外，未读取。</source>
        <translation>
            <numerusform>%n picture or description file links out of its folder and was not read.</numerusform>
            <numerusform>%n picture or description files link out of their folder and were not read.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>导入数据选项—&gt;请选择拍拍助理CSV文件(目录)导入</source>
        <translation>Import options → choose a Paipai Assistant CSV file (or folder)</translation>
    </message>
    <message>
        <source>导入数据选项—&gt;请选择淘宝助理CSV文件(目录)导入</source>
        <translation>Import options → choose a Taobao Assistant CSV file (or folder)</translation>
    </message>
    <message>
        <source>导入单个文件</source>
        <translation>Import one file</translation>
    </message>
    <message>
        <source>导入整个目录</source>
        <translation>Import a whole folder</translation>
    </message>
    <message>
        <source>&amp;I导入</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;C取消</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>导入图片</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>第二步：请选择数据导入到哪个分类</source>
        <translation>Step 2: choose the category to import into</translation>
    </message>
    <message>
        <source>自动生成新的分类</source>
        <translation>Create a new category</translation>
    </message>
    <message>
        <source>选择已有的分类</source>
        <translation>Use an existing category</translation>
    </message>
    <message>
        <source>使用新的分类名称覆盖已有分类的名称</source>
        <translation>Rename the existing category to the new name</translation>
    </message>
    <message>
        <source>第一步：导入文件名</source>
        <translation>Step 1: file to import</translation>
    </message>
    <message>
        <source>说明：程序会将子目录导入到子分类，请指定子目录名称格式！</source>
        <translation>Note: subfolders are imported into subcategories. Give the subfolder name pattern.</translation>
    </message>
    <message>
        <source>选择导入范围</source>
        <translation>What to import</translation>
    </message>
    <message>
        <source>导入所有目录的文件</source>
        <translation>Files of all folders</translation>
    </message>
    <message>
        <source>只导入主目录的文件</source>
        <translation>Files of the main folder only</translation>
    </message>
    <message>
        <source>只导入子目录的文件</source>
        <translation>Files of the subfolders only</translation>
    </message>
    <message>
        <source>是否导入图片</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>第二步：选择导入分类</source>
        <translation>Step 2: choose the category</translation>
    </message>
    <message>
        <source>子目录选项</source>
        <translation>Subfolders</translation>
    </message>
    <message>
        <source>图片选项</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>&amp;Q查询导入文件</source>
        <translation>&amp;List files to import</translation>
    </message>
    <message>
        <source>&amp;C清空</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>第三步：</source>
        <translation>Step 3:</translation>
    </message>
    <message>
        <source>结过上面设置后，导入将根据下面表格的设置，可以修改导入信息</source>
        <translation>The import follows the table below; you can still change its rows.</translation>
    </message>
    <message>
        <source>第一步：选择导入目录</source>
        <translation>Step 1: choose the folder to import</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>请先选择已有的分类...</source>
        <translation>Please choose an existing category first.</translation>
    </message>
    <message>
        <source>当前导入文件不存在，无法导入，请选择CSV数据文件再导入！</source>
        <translation>The file to import does not exist. Please choose a CSV file.</translation>
    </message>
    <message>
        <source>当前导入不是CSV文件，无法导入，请选择CSV数据文件再导入！</source>
        <translation>This is not a CSV file and cannot be imported. Please choose a CSV file.</translation>
    </message>
    <message>
        <source>当前导入图片目录不存在，请先选择正确的图片目录再导入数据！</source>
        <translation>The picture folder does not exist. Please choose the right picture folder first.</translation>
    </message>
    <message>
        <source>正在导入数据...</source>
        <translation>Importing…</translation>
    </message>
    <message>
        <source>导入成功！</source>
        <translation>Import finished.</translation>
    </message>
    <message>
        <source>导入失败，原因：</source>
        <translation>Import failed. Reason: </translation>
    </message>
    <message>
        <source>查询导入文件失败，原因：</source>
        <translation>Could not list the files to import. Reason: </translation>
    </message>
    <message>
        <source>移除选中</source>
        <translation>Remove selected</translation>
    </message>
    <message>
        <source>拍拍助理</source>
        <translation>Paipai Assistant</translation>
    </message>
    <message>
        <source>淘宝助理</source>
        <translation>Taobao Assistant</translation>
    </message>
    <message>
        <source>所选目录中没有可导入的CSV文件：%1</source>
        <translation>No CSV files to import in the selected folder: %1</translation>
    </message>
    <message>
        <source>当前没有CSV文件可导入，请先按上面的步骤操作，点击“查询导入文件”之后，表格里面有记录才可以导入！</source>
        <translation>There are no CSV files to import. Follow the steps above first: click &quot;Find import files&quot;, and once the table lists files you can import them.</translation>
    </message>
    <message numerus="yes">
        <source>导入成功！共导入 %n 个商品。</source>
        <translation>
            <numerusform>Import finished: %n item imported.</numerusform>
            <numerusform>Import finished: %n items imported.</numerusform>
        </translation>
    </message>
    <message>
        <source>文件格式：</source>
        <translation>File layout:</translation>
    </message>
    <message numerus="yes">
        <source>以下%n个文件不是%1格式，没有导入（请用另一种格式的导入再导入它们）：</source>
        <translation>
            <numerusform>%n file is not in %1 format and was not imported (import it with the other format&apos;s import):</numerusform>
            <numerusform>These %n files are not in %1 format and were not imported (import them with the other format&apos;s import):</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemEdit</name>
    <message>
        <source>商品“%1”在打开编辑器之后已被改动或删除，请重新打开后再编辑。没有任何改动。</source>
        <translation>The item &quot;%1&quot; was changed or deleted after the editor opened it; open it again to edit it. Nothing was changed.</translation>
    </message>
    <message>
        <source>写入描述文件失败：%1（%2）</source>
        <translation>Could not write the description file %1 (%2)</translation>
    </message>
    <message>
        <source>无法读取图片文件 %1</source>
        <translation>Cannot read the picture file %1</translation>
    </message>
    <message>
        <source>保存图片失败：%1（%2）</source>
        <translation>Could not store the picture %1 (%2)</translation>
    </message>
    <message>
        <source>商品 %1</source>
        <translation>Item %1</translation>
    </message>
    <message>
        <source>编辑商品“%1”</source>
        <translation>Edited item &quot;%1&quot;</translation>
    </message>
    <message>
        <source>没有编号为 %1 的商品</source>
        <translation>There is no item numbered %1</translation>
    </message>
    <message>
        <source>标题不能为空</source>
        <translation>The title must not be empty</translation>
    </message>
    <message>
        <source>标题有 %1 字节，最多 %2 字节（一个汉字算 2 字节）</source>
        <translation>The title has %1 bytes, at most %2 are allowed (a Chinese character counts 2 bytes)</translation>
    </message>
    <message>
        <source>价格“%1”无效：应为 0 到 999999999999.99 之间、最多两位小数的数</source>
        <translation>The price &quot;%1&quot; is not valid: it must be a number from 0 to 999999999999.99 with at most two decimals</translation>
    </message>
    <message>
        <source>数量“%1”无效：应为 0 到 2147483647 之间的整数</source>
        <translation>The quantity &quot;%1&quot; is not valid: it must be a whole number from 0 to 2147483647</translation>
    </message>
    <message>
        <source>描述文件无法读取，不能修改描述</source>
        <translation>The description file cannot be read, so the description cannot be changed</translation>
    </message>
    <message>
        <source>规格 %1</source>
        <translation>SKU %1</translation>
    </message>
    <message>
        <source>%1 的价格“%2”无效</source>
        <translation>The price &quot;%2&quot; of %1 is not valid</translation>
    </message>
    <message>
        <source>%1 的数量“%2”无效</source>
        <translation>The quantity &quot;%2&quot; of %1 is not valid</translation>
    </message>
    <message>
        <source>%1 的商家编码不能含有“:”或“;”</source>
        <translation>The outer ID of %1 must not contain &quot;:&quot; or &quot;;&quot;</translation>
    </message>
    <message>
        <source>%1 与前面的规格组合重复</source>
        <translation>%1 repeats the value combination of an earlier SKU</translation>
    </message>
    <message>
        <source>各规格数量之和 %1 超出范围</source>
        <translation>The SKU quantities add up to %1, which is out of range</translation>
    </message>
    <message>
        <source>有规格的商品，价格应为最低的规格价格 %1</source>
        <translation>An item with SKUs must be priced at its lowest SKU price, %1</translation>
    </message>
    <message>
        <source>有规格的商品，数量应为各规格数量之和 %1</source>
        <translation>The quantity of an item with SKUs must be the sum of its SKU quantities, %1</translation>
    </message>
    <message>
        <source>主图最多 %1 张</source>
        <translation>An item has at most %1 main pictures</translation>
    </message>
    <message>
        <source>%1 不是可读的图片文件</source>
        <translation>%1 is not a readable picture file</translation>
    </message>
</context>
<context>
    <name>ItemEditorDialog</name>
    <message>
        <source>请先选择一个商品。</source>
        <translation>Please select an item first.</translation>
    </message>
    <message>
        <source>编辑商品</source>
        <translation>Edit item</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Basics</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Variants</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>撤销保存(&amp;U)</source>
        <translation>&amp;Undo save</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>标题：</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>价格：</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>数量：</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>商家编码：</source>
        <translation>Outer ID:</translation>
    </message>
    <message>
        <source>前移</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>后移</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>添加图片…</source>
        <translation>Add picture…</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>主图（最多 %1 张，第一张为宝贝主图）：</source>
        <translation>Main pictures (at most %1, the first is the item&apos;s main picture):</translation>
    </message>
    <message>
        <source>新值的名称</source>
        <translation>Name of the new value</translation>
    </message>
    <message>
        <source>添加值</source>
        <translation>Add value</translation>
    </message>
    <message>
        <source>删除所选的值</source>
        <translation>Remove selected value</translation>
    </message>
    <message>
        <source>改值的名称即改它在所有规格中的名称；有规格的商品，价格为最低的规格价格，数量为各规格数量之和。</source>
        <translation>Renaming a value renames it in every SKU; an item with SKUs is priced at its lowest SKU price and its quantity is the sum of theirs.</translation>
    </message>
    <message>
        <source>%1/%2 字节（一个汉字算 2 字节）</source>
        <translation>%1/%2 bytes (a Chinese character counts 2 bytes)</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>商家编码</source>
        <translation>Outer ID</translation>
    </message>
    <message>
        <source>保存失败：%1</source>
        <translation>Could not save: %1</translation>
    </message>
    <message>
        <source>添加图片</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>图片 (*.jpg *.jpeg *.png *.gif *.bmp *.webp)</source>
        <translation>Pictures (*.jpg *.jpeg *.png *.gif *.bmp *.webp)</translation>
    </message>
    <message>
        <source>值的名称不能为空，也不能含有“:”或“;”</source>
        <translation>A value&apos;s name must not be empty nor contain &quot;:&quot; or &quot;;&quot;</translation>
    </message>
    <message>
        <source>已有名为“%1”的值</source>
        <translation>There is already a value named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>请先在规格表中选择要删除的值。</source>
        <translation>Select the value to remove in the variant table first.</translation>
    </message>
    <message>
        <source>编辑商品(&amp;E)…</source>
        <translation>&amp;Edit item…</translation>
    </message>
</context>
<context>
    <name>ItemGridLevel</name>
    <message>
        <source>合计:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>界面语言将在下次启动岚石通时更换。</source>
        <translation>The interface language changes the next time Rowshift starts.</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
</context>
<context>
    <name>Listing</name>
    <message>
        <source>属性 %1</source>
        <translation>Property %1</translation>
    </message>
    <message>
        <source>不是“属性:值”</source>
        <translation>not “property:value”</translation>
    </message>
    <message>
        <source>属性超过 %1 个（%2 个）</source>
        <translation>more than %1 properties (%2)</translation>
    </message>
    <message>
        <source>属性超过 %1 字节（%2 字节）</source>
        <translation>properties longer than %1 bytes (%2 bytes)</translation>
    </message>
    <message>
        <source>缺少部分内容（应为 价格:数量:商家编码:属性:值）</source>
        <translation>parts missing (expected price:quantity:outer id:property:value)</translation>
    </message>
    <message>
        <source>价格不是数字</source>
        <translation>the price is not a number</translation>
    </message>
    <message>
        <source>数量不是整数</source>
        <translation>the quantity is not a whole number</translation>
    </message>
    <message>
        <source>属性或值不是数字</source>
        <translation>a property or value is not a number</translation>
    </message>
    <message>
        <source>规格组合重复</source>
        <translation>the value combination is given twice</translation>
    </message>
    <message>
        <source>值 %1 不在宝贝属性中</source>
        <translation>value %1 is not among the item properties</translation>
    </message>
    <message>
        <source>不是“属性:值:名称”</source>
        <translation>not “property:value:name”</translation>
    </message>
    <message>
        <source>用户输入的属性与值个数不一致（%1 个属性，%2 个值）</source>
        <translation>typed-in properties and values differ in number (%1 properties, %2 values)</translation>
    </message>
</context>
<context>
    <name>MainCommands</name>
    <message>
        <source>添加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>添加分类</source>
        <translation>Add category</translation>
    </message>
    <message>
        <source>修改(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>修改分类</source>
        <translation>Edit category</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>复制分类</source>
        <translation>Copy category</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>删除分类</source>
        <translation>Delete category</translation>
    </message>
    <message>
        <source>删除勾选的数据(&amp;K)</source>
        <translation>Delete tic&amp;ked items</translation>
    </message>
    <message>
        <source>导出数据(&amp;D)</source>
        <translation>Export &amp;data</translation>
    </message>
    <message>
        <source>导入淘宝CSV文件(&amp;B)</source>
        <translation>Import Tao&amp;bao CSV file</translation>
    </message>
    <message>
        <source>导入拍拍CSV文件(&amp;P)</source>
        <translation>Import &amp;Paipai CSV file</translation>
    </message>
    <message>
        <source>导入有啊CSV文件(&amp;Y)</source>
        <translation>Import &amp;Youa CSV file</translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>勾选(&amp;O)</source>
        <translation>Tick (&amp;O)</translation>
    </message>
    <message>
        <source>取消勾选(&amp;U)</source>
        <translation>&amp;Untick</translation>
    </message>
    <message>
        <source>反向勾选(&amp;U)</source>
        <translation>Toggle tick (&amp;U)</translation>
    </message>
    <message>
        <source>取消所有勾选(&amp;I)</source>
        <translation>Untick all (&amp;I)</translation>
    </message>
    <message>
        <source>添加子分类(&amp;Z)</source>
        <translation>Add subcategory (&amp;Z)</translation>
    </message>
    <message>
        <source>添加子分类</source>
        <translation>Add subcategory</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>导入EcShop数据文件(&amp;E)</source>
        <translation>Import &amp;EcShop data file</translation>
    </message>
    <message>
        <source>&amp;X退出</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;M最小化</source>
        <translation>&amp;Minimize</translation>
    </message>
    <message>
        <source>数据库配置(&amp;S)</source>
        <translation>Database &amp;settings</translation>
    </message>
    <message>
        <source>备份数据库(&amp;B)</source>
        <translation>&amp;Back up database</translation>
    </message>
    <message>
        <source>还原数据库(&amp;R)</source>
        <translation>&amp;Restore database</translation>
    </message>
    <message>
        <source>关于(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;R刷新数据</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>&amp;M编辑模式</source>
        <translation>Edit &amp;mode</translation>
    </message>
    <message>
        <source>剪切(&amp;X)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>粘帖(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>导出信息(&amp;E)</source>
        <translation>&amp;Export messages</translation>
    </message>
    <message>
        <source>清空信息(&amp;L)</source>
        <translation>C&amp;lear messages</translation>
    </message>
    <message>
        <source>全部清空(&amp;R)</source>
        <translation>Clear all (&amp;R)</translation>
    </message>
    <message>
        <source>浏览淘宝数据(&amp;L)</source>
        <translation>Taobao view (&amp;L)</translation>
    </message>
    <message>
        <source>浏览拍拍数据(&amp;R)</source>
        <translation>Paipai view (&amp;R)</translation>
    </message>
    <message>
        <source>浏览有啊数据(&amp;Y)</source>
        <translation>&amp;Youa view</translation>
    </message>
    <message>
        <source>浏览通用数据格式(&amp;U)</source>
        <translation>Generic view (&amp;U)</translation>
    </message>
    <message>
        <source>使用帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>系统(&amp;S)</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>操作(&amp;O)</source>
        <translation>&amp;Operations</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>软件升级(&amp;C)</source>
        <translation>&amp;Check for updates</translation>
    </message>
    <message>
        <source>访问岚石网站</source>
        <translation>Visit the Rowshift website</translation>
    </message>
    <message>
        <source>清空数据(&amp;Q)</source>
        <translation>Clear (&amp;Q)</translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation>Remove all items of the category</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>添加数据分类</source>
        <translation>Add category</translation>
    </message>
    <message>
        <source>添加数据分类失败，原因：</source>
        <translation>Could not add the category. Reason: </translation>
    </message>
    <message>
        <source>很抱歉，只能添加两层子分类！</source>
        <translation>Sorry, categories can only be nested two levels deep.</translation>
    </message>
    <message>
        <source>添加子分类</source>
        <translation>Add subcategory</translation>
    </message>
    <message>
        <source>添加子分类失败，原因：</source>
        <translation>Could not add the subcategory. Reason: </translation>
    </message>
    <message>
        <source>修改数据分类</source>
        <translation>Edit category</translation>
    </message>
    <message>
        <source>修改数据分类失败，原因：</source>
        <translation>Could not change the category. Reason: </translation>
    </message>
    <message>
        <source>复制数据分类失败，原因：</source>
        <translation>Could not copy the category. Reason: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>岚石通 V</source>
        <translation>Rowshift V</translation>
    </message>
    <message>
        <source>&amp;D删除</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>导入文件</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>淘宝助理</source>
        <translation>Taobao</translation>
    </message>
    <message>
        <source>拍拍助理</source>
        <translation>Paipai</translation>
    </message>
    <message>
        <source>有啊助理</source>
        <translation>Youa</translation>
    </message>
    <message>
        <source>&amp;D导出数据</source>
        <translation>Export &amp;data</translation>
    </message>
    <message>
        <source>&amp;R刷新数据</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>浏览数据</source>
        <translation>View</translation>
    </message>
    <message>
        <source>淘宝(&amp;L)</source>
        <translation>Taobao (&amp;L)</translation>
    </message>
    <message>
        <source>拍拍(&amp;R)</source>
        <translation>Paipai (&amp;R)</translation>
    </message>
    <message>
        <source>有啊(&amp;Y)</source>
        <translation>&amp;Youa</translation>
    </message>
    <message>
        <source>通用(&amp;U)</source>
        <translation>Generic (&amp;U)</translation>
    </message>
    <message>
        <source>&amp;M最小化</source>
        <translation>&amp;Minimize</translation>
    </message>
    <message>
        <source>&amp;X退出</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>宝贝描述</source>
        <translation>Item description</translation>
    </message>
    <message>
        <source>显示主界面</source>
        <translation>Show the main window</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>打开界面数据失败，原因：</source>
        <translation>Could not load the data. Reason: </translation>
    </message>
    <message>
        <source>登陆时间：</source>
        <translation>Started: </translation>
    </message>
    <message>
        <source>提示！已经最小化到这里。</source>
        <translation>Rowshift is still running here.</translation>
    </message>
    <message>
        <source> 岚石软件出品</source>
        <translation> by Rowshift Software</translation>
    </message>
    <message>
        <source>正在转换数据...</source>
        <translation>Converting data...</translation>
    </message>
    <message>
        <source>正在复制数据分类...</source>
        <translation>Copying category...</translation>
    </message>
    <message>
        <source>正在删除数据分类...</source>
        <translation>Deleting category...</translation>
    </message>
    <message>
        <source>正在清空数据分类...</source>
        <translation>Emptying category...</translation>
    </message>
    <message>
        <source>宝贝图片</source>
        <translation>Item pictures</translation>
    </message>
    <message>
        <source>正在处理数据...</source>
        <translation>Processing data...</translation>
    </message>
    <message numerus="yes">
        <source>是否删除分类“%1”及其子分类？其中的 %n 个商品将一并删除。</source>
        <translation>
            <numerusform>Delete the category “%1” and its sub-categories? Its %n item will be deleted with it.</numerusform>
            <numerusform>Delete the category “%1” and its sub-categories? Its %n items will be deleted with it.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>是否清空分类“%1”的所有数据？其中的 %n 个商品将被删除。</source>
        <translation>
            <numerusform>Empty the category “%1”? Its %n item will be deleted.</numerusform>
            <numerusform>Empty the category “%1”? Its %n items will be deleted.</numerusform>
        </translation>
    </message>
    <message>
        <source>关于岚石通</source>
        <translation>About Rowshift</translation>
    </message>
    <message>
        <source>%1 上的数据库 %2</source>
        <translation>database %2 on %1</translation>
    </message>
    <message numerus="yes">
        <source>您确定要删除选中的%n个宝贝（%1）吗？</source>
        <translation>
            <numerusform>Are you sure you want to delete %n selected item (%1)?</numerusform>
            <numerusform>Are you sure you want to delete the %n selected items (%1)?</numerusform>
        </translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Variants</translation>
    </message>
</context>
<context>
    <name>Outcome</name>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
</context>
<context>
    <name>OverwriteQuestion</name>
    <message>
        <source>导出数据选项</source>
        <translation>Export options</translation>
    </message>
    <message>
        <source>覆盖(&amp;F)</source>
        <translation>Overwrite (&amp;F)</translation>
    </message>
    <message>
        <source>全部覆盖(&amp;G)</source>
        <translation>Overwrite all (&amp;G)</translation>
    </message>
    <message>
        <source>合并(&amp;M)</source>
        <translation>&amp;Merge</translation>
    </message>
    <message>
        <source>全部合并(&amp;E)</source>
        <translation>Merge all (&amp;E)</translation>
    </message>
    <message>
        <source>忽略(&amp;I)</source>
        <translation>Sk&amp;ip</translation>
    </message>
    <message>
        <source>全部忽略(&amp;N)</source>
        <translation>Skip all (&amp;N)</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>PasswordKeyring</name>
    <message>
        <source>系统密钥环没有响应。</source>
        <translation>The desktop keyring did not answer.</translation>
    </message>
</context>
<context>
    <name>PictureStrip</name>
    <message>
        <source>图片不存在：%1</source>
        <translation>Picture not found: %1</translation>
    </message>
</context>
<context>
    <name>PictureStripModel</name>
    <message>
        <source>图片不存在：%1</source>
        <translation>Picture not found: %1</translation>
    </message>
    <message>
        <source>缺少图片</source>
        <translation>Missing pictures</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>无法写成 %1</source>
        <translation>cannot be written as %1</translation>
    </message>
    <message>
        <source>%1：无需调整</source>
        <translation>%1: fits as it is</translation>
    </message>
    <message>
        <source>%1：无法解码，未调整（%2）</source>
        <translation>%1: does not decode, left as it is (%2)</translation>
    </message>
    <message>
        <source>%1：缩小后仍超过大小上限，未调整</source>
        <translation>%1: still over the size limit when scaled down, left as it is</translation>
    </message>
    <message>
        <source>%1 → %2 像素</source>
        <translation>%1 → %2 pixels</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1：调整后无法写入（%2）</source>
        <translation>%1: fitted but could not be written (%2)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>岚石通</source>
        <translation>Rowshift</translation>
    </message>
    <message>
        <source>创建主程序窗口失败，软件运行所需的数据库驱动安装错误，错误信息：</source>
        <translation>Could not open the main window: the database driver Rowshift needs is not installed correctly. Error:</translation>
    </message>
    <message>
        <source>创建主程序窗口失败，错误信息：</source>
        <translation>Could not open the main window. Error:</translation>
    </message>
    <message>
        <source>数据库驱动不可用：</source>
        <translation>Database driver not available: </translation>
    </message>
</context>
<context>
    <name>ProgramStart</name>
    <message>
        <source>创建数据库失败，错误信息：</source>
        <translation>Could not create the database. Error:</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>密码没有保存到系统密钥环：</source>
        <translation>The password was not saved in the desktop keyring: </translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>查找商品：标题、商家编码或SKU编码 (Ctrl+F)</source>
        <translation>Find items: title, merchant code or SKU code (Ctrl+F)</translation>
    </message>
    <message>
        <source>当前分类</source>
        <translation>This category</translation>
    </message>
    <message>
        <source>全部分类</source>
        <translation>All categories</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>min</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>max</translation>
    </message>
    <message>
        <source>最少</source>
        <translation>min</translation>
    </message>
    <message>
        <source>最多</source>
        <translation>max</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>价格或数量范围无效</source>
        <translation>Invalid price or quantity range</translation>
    </message>
    <message numerus="yes">
        <source>只显示前 %n 个商品</source>
        <translation>
            <numerusform>Showing the first %n item only</numerusform>
            <numerusform>Showing the first %n items only</numerusform>
        </translation>
    </message>
    <message>
        <source>没有找到匹配的商品</source>
        <translation>No matching items found</translation>
    </message>
    <message numerus="yes">
        <source>找到 %n 个商品</source>
        <translation>
            <numerusform>%n item found</numerusform>
            <numerusform>%n items found</numerusform>
        </translation>
    </message>
    <message>
        <source>（此数据库没有搜索索引，逐行查找）</source>
        <translation> (this database has no search index: every row is read)</translation>
    </message>
    <message>
        <source>有问题的商品</source>
        <translation>Problem items</translation>
    </message>
    <message>
        <source>只显示检查发现问题的商品（按当前视图的格式检查）</source>
        <translation>Show only the items a check finds a problem in (checked for the layout of the current view)</translation>
    </message>
</context>
<context>
    <name>SearchResultsModel</name>
    <message>
        <source>编号</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>商品价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>商品数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>商家编码</source>
        <translation>Merchant code</translation>
    </message>
</context>
<context>
    <name>ShopTextStream</name>
    <message>
        <source>没有字节顺序标记的UTF-16</source>
        <translation>UTF-16 without a byte-order mark</translation>
    </message>
</context>
<context>
    <name>StagingFileModel</name>
    <message>
        <source>文件路径</source>
        <translation>File path</translation>
    </message>
    <message>
        <source>导入图片</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export pictures</translation>
    </message>
    <message>
        <source>图片路径</source>
        <translation>Picture folder</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>上层分类</source>
        <translation>Parent category</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>请重新打开软件，如果仍然出现该问题，请联系我们协助解决！</source>
        <translation>Please restart Rowshift. If the problem remains, contact us for help.</translation>
    </message>
    <message>
        <source>创建数据库失败，错误信息：</source>
        <translation>Could not create the database. Error:</translation>
    </message>
    <message>
        <source>文件已存在：</source>
        <translation>File already exists: </translation>
    </message>
    <message>
        <source>无法写入文件：</source>
        <translation>Cannot write the file: </translation>
    </message>
    <message>
        <source>数据库驱动不可用：</source>
        <translation>Database driver not available: </translation>
    </message>
    <message>
        <source>数据库文件不存在：</source>
        <translation>Database file not found: </translation>
    </message>
    <message>
        <source>打开数据库失败，错误信息：</source>
        <translation>Could not open the database. Error:</translation>
    </message>
    <message>
        <source>数据库未连接</source>
        <translation>No database connected</translation>
    </message>
    <message>
        <source>创建数据表格失败，错误信息：</source>
        <translation>Could not create the tables. Error:</translation>
    </message>
    <message>
        <source>获取表格的数量跟实际的数量不一致</source>
        <translation>The number of tables found does not match the number expected</translation>
    </message>
    <message>
        <source>与数据库服务器的连接已断开，本次操作的修改已全部撤销。</source>
        <translation>The connection to the database server was lost; every change of this operation was undone.</translation>
    </message>
    <message>
        <source>用户名或密码不正确（用户 %1）。</source>
        <translation>Wrong user name or password (user %1).</translation>
    </message>
    <message>
        <source>无法连接到数据库服务器 %1（端口 %2）：服务器未启动或无法访问。</source>
        <translation>Cannot connect to the database server %1 (port %2): the server is not running or cannot be reached.</translation>
    </message>
    <message>
        <source>服务器上没有数据库“%1”。</source>
        <translation>The server has no database &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>数据库中的表格“%1”不是本程序的表格（没有字段 %2）：请为岚石通使用另一个数据库。</source>
        <translation>The table &quot;%1&quot; in this database belongs to another program (it has no column %2): please give Rowshift a database of its own.</translation>
    </message>
    <message>
        <source>第 %1 步：</source>
        <translation>Step %1: </translation>
    </message>
    <message>
        <source>该数据库文件属于别的程序：其中没有岚石通的数据表格，却有表格 %1。</source>
        <translation>This database file belongs to another program: it holds none of Rowshift&apos;s tables but the tables %1.</translation>
    </message>
    <message>
        <source>不是有效的文件名：</source>
        <translation>Not a valid file name: </translation>
    </message>
    <message>
        <source>数据库连接已断开</source>
        <translation>The database connection was lost</translation>
    </message>
    <message>
        <source>文件不存在：</source>
        <translation>File does not exist: </translation>
    </message>
    <message>
        <source>目标数据库中已经有分类：只能复制到空的数据库中</source>
        <translation>The target database already holds categories: a catalog can only be copied into an empty database</translation>
    </message>
    <message>
        <source>正在复制 %1…</source>
        <translation>Copying %1…</translation>
    </message>
    <message>
        <source>无法创建文件夹：</source>
        <translation>Cannot create the folder: </translation>
    </message>
    <message>
        <source>正在复制描述文件…</source>
        <translation>Copying description files…</translation>
    </message>
    <message>
        <source>正在复制图片…</source>
        <translation>Copying pictures…</translation>
    </message>
    <message>
        <source>目标中已有同名的其他文件：</source>
        <translation>The target already holds a different file of this name: </translation>
    </message>
    <message>
        <source>更新数据库结构失败，错误信息：</source>
        <translation>Could not update the database structure. Error:</translation>
    </message>
    <message>
        <source>常见问题的解决方法见使用帮助（菜单“帮助”→“使用帮助”）。</source>
        <translation>The manual (menu Help → Manual) explains how to solve common problems.</translation>
    </message>
    <message>
        <source>商品不存在：%1</source>
        <translation>No such item: %1</translation>
    </message>
    <message>
        <source>服务器：</source>
        <translation>Server: </translation>
    </message>
    <message>
        <source>数据库文件：</source>
        <translation>Database file: </translation>
    </message>
</context>
<context>
    <name>TStartupFailureDlg</name>
    <message>
        <source>无法打开数据库：</source>
        <translation>The database could not be opened:</translation>
    </message>
    <message>
        <source>密码(&amp;P)：</source>
        <translation>&amp;Password:</translation>
    </message>
    <message>
        <source>记住密码（保存在系统密钥环中）</source>
        <translation>Remember the password (in the desktop keyring)</translation>
    </message>
    <message>
        <source>重试(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>打开 Data.db(&amp;D)</source>
        <translation>Open &amp;Data.db</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
<context>
    <name>Utf16FileWriter</name>
    <message>
        <source>文件：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>原因：%1</source>
        <translation>Reason: %1</translation>
    </message>
</context>
<context>
    <name>VariantRulesBox</name>
    <message>
        <source>规则</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>规格值（[属性:]值）</source>
        <translation>Value ([property:]value)</translation>
    </message>
    <message>
        <source>新名称 / 价格或数量（=V +V -V *F）/ 编码格式</source>
        <translation>New name / price or quantity (=V +V -V *F) / outer id pattern</translation>
    </message>
    <message>
        <source>添加规则</source>
        <translation>Add rule</translation>
    </message>
    <message>
        <source>删除规则</source>
        <translation>Remove rule</translation>
    </message>
    <message>
        <source>规则按顺序作用于有规格（SKU）的商品。编码格式中 {code} 为商品的商家编码，{n} 为规格序号，{values} 为规格的值名称。</source>
        <translation>The rules apply in order to the items with variants (SKUs). In the outer id pattern {code} is the item&apos;s outer id, {n} the SKU&apos;s number, {values} the names of its values.</translation>
    </message>
    <message>
        <source>值改名</source>
        <translation>Rename value</translation>
    </message>
    <message>
        <source>删除值</source>
        <translation>Remove value</translation>
    </message>
    <message>
        <source>值的价格</source>
        <translation>Price of a value</translation>
    </message>
    <message>
        <source>值的数量</source>
        <translation>Quantity of a value</translation>
    </message>
    <message>
        <source>规格商家编码</source>
        <translation>SKU outer ids</translation>
    </message>
    <message>
        <source>规格规则第 %1 行无效</source>
        <translation>Variant rule in row %1 is not valid</translation>
    </message>
</context>
<context>
    <name>VariantTable</name>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>库存</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>商家编码</source>
        <translation>Merchant code</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>WriteError</name>
    <message>
        <source>磁盘已满</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>磁盘配额已用完</source>
        <translation>The disk quota is used up</translation>
    </message>
    <message>
        <source>原因不明</source>
        <translation>Reason unknown</translation>
    </message>
</context>
</TS>
