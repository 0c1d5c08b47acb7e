<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>描述并执行 SAP 系统的远程函数模块的工作台。</source>
        <translation>A workbench that describes and executes the remote-enabled function modules of an SAP system.</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>界面语言, 下次启动时生效</source>
        <translation>Language of the user interface, from the next start on</translation>
    </message>
    <message>
        <source>Kovalin Version 2.0</source>
        <translation>Kovalin Version 2.0</translation>
    </message>
    <message>
        <source>制作: Kovalin 开发者</source>
        <translation>Made by the Kovalin developers</translation>
    </message>
    <message>
        <source>网站: %1</source>
        <translation>Web: %1</translation>
    </message>
    <message>
        <source>邮件: %1</source>
        <translation>Mail: %1</translation>
    </message>
    <message>
        <source>上次登录: %1</source>
        <translation>Last logon: %1</translation>
    </message>
    <message>
        <source>尚无</source>
        <translation>none yet</translation>
    </message>
    <message>
        <source>RFC: %1</source>
        <translation>RFC: %1</translation>
    </message>
    <message>
        <source>界面语言将在下次启动时更改.</source>
        <translation>The language of the user interface changes at the next start.</translation>
    </message>
    <message>
        <source>数据库文件: %1</source>
        <translation>Database file: %1</translation>
    </message>
    <message>
        <source>SAP GUI: %1</source>
        <translation>SAP GUI: %1</translation>
    </message>
</context>
<context>
    <name>TFormConfig</name>
    <message>
        <source>添加连接参数</source>
        <translation>Add Connection</translation>
    </message>
    <message>
        <source>修改连接参数</source>
        <translation>Edit Connection</translation>
    </message>
    <message>
        <source>sap连接成功.</source>
        <translation>SAP connection succeeded.</translation>
    </message>
    <message>
        <source>sap连接失败.</source>
        <translation>SAP connection failed.</translation>
    </message>
    <message>
        <source>默认连接参数不能被删除,请更改默认连接状态.</source>
        <translation>The default connection cannot be deleted; make another one the default first.</translation>
    </message>
    <message>
        <source>确定删除[%1]连接参数吗?</source>
        <translation>Delete the connection [%1]?</translation>
    </message>
    <message>
        <source>参数删除失败.</source>
        <translation>The connection could not be deleted.</translation>
    </message>
    <message>
        <source>参数删除成功.</source>
        <translation>Connection deleted.</translation>
    </message>
    <message>
        <source>描述不能为空.</source>
        <translation>The description must not be empty.</translation>
    </message>
    <message>
        <source>连接参数已经存在,请更改描述.</source>
        <translation>A connection with this description exists already; change the description.</translation>
    </message>
    <message>
        <source>参数添加失败.</source>
        <translation>The connection could not be added.</translation>
    </message>
    <message>
        <source>参数修改失败.</source>
        <translation>The connection could not be changed.</translation>
    </message>
    <message>
        <source>参数保存失败.</source>
        <translation>The connection could not be saved.</translation>
    </message>
    <message>
        <source>参数添加成功.</source>
        <translation>Connection added.</translation>
    </message>
    <message>
        <source>参数修改成功.</source>
        <translation>Connection changed.</translation>
    </message>
    <message>
        <source>文件格式不正确, 没有导入.</source>
        <translation>The file&apos;s format is not correct; nothing was imported.</translation>
    </message>
    <message>
        <source>文件中没有可导入的SAP连接.</source>
        <translation>The file holds no SAP connection that can be imported.</translation>
    </message>
    <message>
        <source>导入失败.</source>
        <translation>Import failed.</translation>
    </message>
    <message>
        <source>导入成功.</source>
        <translation>Import succeeded.</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>系统连接参数</source>
        <translation>System Connection</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>应用服务器</source>
        <translation>Application Server</translation>
    </message>
    <message>
        <source>实例编号</source>
        <translation>System ID</translation>
    </message>
    <message>
        <source>系统编号</source>
        <translation>System Number</translation>
    </message>
    <message>
        <source>系统登陆参数</source>
        <translation>System Logon</translation>
    </message>
    <message>
        <source>客户端</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>默认连接</source>
        <translation>Default connection</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>连接测试</source>
        <translation>Test Connection</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Config</translation>
    </message>
    <message>
        <source>%1 个服务的文本超出字段长度, 没有导入.</source>
        <translation>%1 services have a text longer than its field holds; they were not imported.</translation>
    </message>
</context>
<context>
    <name>TFormFuncSearch</name>
    <message>
        <source>函数名称</source>
        <translation>Function Name</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>只列出前 %1 个函数, 请缩小范围.</source>
        <translation>Only the first %1 functions are listed; narrow the pattern.</translation>
    </message>
    <message>
        <source>RFC函数 [%1]</source>
        <translation>RFC Functions [%1]</translation>
    </message>
</context>
<context>
    <name>TFormLandscapeImport</name>
    <message>
        <source>导入SAP Logon连接</source>
        <translation>Import SAP Logon Connections</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>实例编号</source>
        <translation>System ID</translation>
    </message>
    <message>
        <source>应用服务器</source>
        <translation>Application Server</translation>
    </message>
    <message>
        <source>系统编号</source>
        <translation>System Number</translation>
    </message>
    <message>
        <source>客户端</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 个服务没有应用服务器, 未列出.</source>
        <translation>%1 services have no application server and are not listed.</translation>
    </message>
    <message>
        <source>已经存在</source>
        <translation>exists already</translation>
    </message>
    <message>
        <source>负载均衡的服务未列出 (连接参数只能指定应用服务器, 请选用其登录组中的一个):</source>
        <translation>Load-balanced services are not listed (a profile names one application server: choose one of its logon group):</translation>
    </message>
    <message>
        <source>文件中未定义</source>
        <translation>not defined in the files</translation>
    </message>
    <message>
        <source>%1 (%2): 消息服务器 %3, 登录组 %4</source>
        <translation>%1 (%2): message server %3, logon group %4</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>配置文件不存在.</source>
        <translation>The configuration file does not exist.</translation>
    </message>
    <message>
        <source>Kovalin [ 尚未配置默认服务器 ]</source>
        <translation>Kovalin [ no default server configured yet ]</translation>
    </message>
    <message>
        <source>RFC连接[%1]</source>
        <translation>RFC Connect[%1]</translation>
    </message>
    <message>
        <source>RFC执行[%1]</source>
        <translation>RFC Execute[%1]</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attributes</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>     配置    </source>
        <translation>   Settings   </translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>RFC Funtion Name:</source>
        <translation>RFC Function Name:</translation>
    </message>
    <message>
        <source>RFC连接</source>
        <translation>RFC Connect</translation>
    </message>
    <message>
        <source>RFC执行</source>
        <translation>RFC Execute</translation>
    </message>
    <message>
        <source>Classification</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Save RFC</source>
        <translation>Save RFC</translation>
    </message>
    <message>
        <source>Save PARM</source>
        <translation>Save PARM</translation>
    </message>
    <message>
        <source>Loading PARM</source>
        <translation>Loading PARM</translation>
    </message>
    <message>
        <source>Function Group</source>
        <translation>Function Group</translation>
    </message>
    <message>
        <source>Function Name</source>
        <translation>Function Name</translation>
    </message>
    <message>
        <source>Short Text</source>
        <translation>Short Text</translation>
    </message>
    <message>
        <source>配置文件无法创建: %1
(%2)</source>
        <translation>The configuration file cannot be made: %1
(%2)</translation>
    </message>
    <message>
        <source>函数模块名 (Enter: 读取接口; 含 * 时查找)</source>
        <translation>Function module name (Enter: read its interface; with * search)</translation>
    </message>
    <message>
        <source>读取函数接口</source>
        <translation>Read the function&apos;s interface</translation>
    </message>
    <message>
        <source>执行函数</source>
        <translation>Execute the function</translation>
    </message>
    <message>
        <source>保存为收藏函数</source>
        <translation>Save as a favourite function</translation>
    </message>
    <message>
        <source>保存日志…</source>
        <translation>Save Log…</translation>
    </message>
    <message>
        <source>保存日志</source>
        <translation>Save Log</translation>
    </message>
    <message>
        <source>日志已保存.</source>
        <translation>Log saved.</translation>
    </message>
    <message>
        <source>日志保存失败.</source>
        <translation>The log could not be saved.</translation>
    </message>
    <message>
        <source>文本 (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
</context>
<context>
    <name>TFormRFCFuncList</name>
    <message>
        <source>RFC 函数列表</source>
        <translation>RFC Function List</translation>
    </message>
    <message>
        <source>  选择  </source>
        <translation>  Choose  </translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>函数名称</source>
        <translation>Function Name</translation>
    </message>
    <message>
        <source>函数描述</source>
        <translation>Function Description</translation>
    </message>
    <message>
        <source>将删除[%1],继续吗?</source>
        <translation>[%1] will be deleted. Continue?</translation>
    </message>
    <message>
        <source>删除失败.</source>
        <translation>Deleting failed.</translation>
    </message>
    <message>
        <source>删除成功.</source>
        <translation>Deleted.</translation>
    </message>
    <message>
        <source>将删除[%1]及其保存的测试数据,继续吗?</source>
        <translation>[%1] and its saved test data will be deleted. Continue?</translation>
    </message>
</context>
<context>
    <name>TFormSaverfc</name>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>函数名称</source>
        <translation>Function Name</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>保存成功.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>保存失败.</source>
        <translation>Saving failed.</translation>
    </message>
</context>
<context>
    <name>actions</name>
    <message>
        <source>保存失败.</source>
        <translation>Saving failed.</translation>
    </message>
    <message>
        <source>保存参数[%1]</source>
        <translation>Saved parameters[%1]</translation>
    </message>
    <message>
        <source>保存成功.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>加载失败.</source>
        <translation>Loading failed.</translation>
    </message>
    <message>
        <source>没有保存的参数.</source>
        <translation>No saved parameters.</translation>
    </message>
    <message>
        <source>%1
没有加载.</source>
        <translation>%1
Nothing was loaded.</translation>
    </message>
    <message>
        <source>加载参数[%1]</source>
        <translation>Loaded parameters[%1]</translation>
    </message>
    <message>
        <source>加载成功.</source>
        <translation>Loaded.</translation>
    </message>
    <message>
        <source>已不存在: </source>
        <translation>No longer there: </translation>
    </message>
    <message>
        <source>函数太大,无法显示.</source>
        <translation>The function is too large to show.</translation>
    </message>
    <message>
        <source>无法读取类型 %1 的字段.</source>
        <translation>The fields of the types %1 cannot be read.</translation>
    </message>
    <message>
        <source>准备连接[%1]</source>
        <translation>Connecting[%1]</translation>
    </message>
    <message>
        <source>[%1] 不是远程函数, 不能从外部调用.</source>
        <translation>[%1] is not remote-enabled and cannot be called from outside.</translation>
    </message>
    <message>
        <source>已连接[%1]</source>
        <translation>Connected[%1]</translation>
    </message>
    <message>
        <source>开始执行[%1]</source>
        <translation>Executing[%1]</translation>
    </message>
    <message>
        <source>结束执行[%1]</source>
        <translation>Executed[%1]</translation>
    </message>
    <message>
        <source>%1 行</source>
        <translation>%1 rows</translation>
    </message>
    <message>
        <source>(结构)</source>
        <translation>(structure)</translation>
    </message>
    <message>
        <source>未显示[%1]: 表, %2</source>
        <translation>Not shown[%1]: table, %2</translation>
    </message>
    <message>
        <source>未显示[%1]: 结构</source>
        <translation>Not shown[%1]: structure</translation>
    </message>
    <message>
        <source>失败原因: </source>
        <translation>Reason for the failure: </translation>
    </message>
    <message>
        <source>BAPI消息: </source>
        <translation>BAPI message: </translation>
    </message>
</context>
<context>
    <name>app::ActionMeter</name>
    <message>
        <source>: 用时 %1 ms, 请求 %2 次</source>
        <translation>: %1 ms, %2 requests</translation>
    </message>
</context>
<context>
    <name>app::CallProgressWindow</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在调用 %1</source>
        <translation>Calling %1</translation>
    </message>
    <message>
        <source>已等待 %1 秒</source>
        <translation>Waiting %1 s</translation>
    </message>
</context>
<context>
    <name>app::GridSpreadsheet</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制(含标题)</source>
        <translation>Copy with Titles</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>粘贴的行比表的列多, 多出的单元格未粘贴.</source>
        <translation>The pasted rows have more cells than the table has columns; the extra cells were not pasted.</translation>
    </message>
    <message>
        <source>粘贴的值超出字段长度, 没有粘贴.</source>
        <translation>A pasted value is longer than its field; nothing was pasted.</translation>
    </message>
    <message>
        <source>导出成功.</source>
        <translation>Exported.</translation>
    </message>
    <message>
        <source>导出失败.</source>
        <translation>Export failed.</translation>
    </message>
</context>
<context>
    <name>app::ParameterPage</name>
    <message>
        <source>结构</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>展开结构字段</source>
        <translation>Expand structure fields</translation>
    </message>
</context>
<context>
    <name>sap</name>
    <message>
        <source>传输: </source>
        <translation>Transport: </translation>
    </message>
    <message>
        <source>SAP系统登录失败,请检查网络连接是否正确.</source>
        <translation>Logon to the SAP system failed; check that the network connection is right.</translation>
    </message>
    <message>
        <source>接口调用失败.</source>
        <translation>The function call failed.</translation>
    </message>
    <message>
        <source>密码已用于上次登录, 请重新设置密码</source>
        <translation>the password went to the last logon; set it again</translation>
    </message>
    <message>
        <source>接口不存在.</source>
        <translation>The function does not exist.</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>RFC %1%2 系统 %3 (NetWeaver RFC 库 %4)</source>
        <translation>RFC %1%2 system %3 (NetWeaver RFC library %4)</translation>
    </message>
    <message>
        <source>SAProuter 字符串需要 SAP 的 NetWeaver RFC 库: </source>
        <translation>a SAProuter string needs SAP&apos;s NetWeaver RFC library: </translation>
    </message>
    <message>
        <source>%1 不是可用的 NetWeaver RFC 库: 缺少 %2</source>
        <translation>%1 is no usable NetWeaver RFC library: it lacks %2</translation>
    </message>
    <message>
        <source>NetWeaver RFC 库 %1 (%2)</source>
        <translation>NetWeaver RFC library %1 (%2)</translation>
    </message>
    <message>
        <source>NetWeaver RFC 库不可用: %1</source>
        <translation>NetWeaver RFC library refused: %1</translation>
    </message>
    <message>
        <source>未找到 NetWeaver RFC 库 (查找了 %1)</source>
        <translation>NetWeaver RFC library not found (looked for %1)</translation>
    </message>
    <message>
        <source>%1 不是完整路径, 该库只按完整路径加载</source>
        <translation>%1 is not a full path; the library is loaded by full path only</translation>
    </message>
    <message>
        <source>%1 无法加载 (Windows 错误 %2)</source>
        <translation>%1 cannot be loaded (Windows error %2)</translation>
    </message>
    <message>
        <source>%1 无法加载: %2</source>
        <translation>%1 cannot be loaded: %2</translation>
    </message>
    <message>
        <source>不能含字符 %1</source>
        <translation>must not hold the character %1</translation>
    </message>
    <message>
        <source>最多 %1 个字符</source>
        <translation>at most %1 characters</translation>
    </message>
    <message>
        <source>只能是数字</source>
        <translation>digits only</translation>
    </message>
    <message>
        <source>最多 %1 位数字</source>
        <translation>at most %1 digits</translation>
    </message>
    <message>
        <source>应为日期 YYYYMMDD</source>
        <translation>a date YYYYMMDD expected</translation>
    </message>
    <message>
        <source>日期不存在</source>
        <translation>no such date</translation>
    </message>
    <message>
        <source>应为时间 HHMMSS</source>
        <translation>a time HHMMSS expected</translation>
    </message>
    <message>
        <source>时间不存在 (000000 到 235959)</source>
        <translation>no such time (000000 to 235959)</translation>
    </message>
    <message>
        <source>超出范围 %1 到 %2</source>
        <translation>outside the range %1 to %2</translation>
    </message>
    <message>
        <source>应为整数</source>
        <translation>an integer expected</translation>
    </message>
    <message>
        <source>应为数字</source>
        <translation>a number expected</translation>
    </message>
    <message>
        <source>不能有小数</source>
        <translation>no decimals allowed</translation>
    </message>
    <message>
        <source>最多 %1 位小数</source>
        <translation>at most %1 decimals</translation>
    </message>
    <message>
        <source>整数部分最多 %1 位</source>
        <translation>at most %1 digits before the point</translation>
    </message>
    <message>
        <source>超出浮点数范围</source>
        <translation>outside the range of a floating-point number</translation>
    </message>
    <message>
        <source>最多 %1 位有效数字</source>
        <translation>at most %1 significant digits</translation>
    </message>
    <message>
        <source>超出范围</source>
        <translation>out of range</translation>
    </message>
    <message>
        <source>应为十六进制数字</source>
        <translation>hexadecimal digits expected</translation>
    </message>
    <message>
        <source>十六进制数字个数应为偶数</source>
        <translation>an even number of hexadecimal digits expected</translation>
    </message>
    <message>
        <source>最多 %1 字节</source>
        <translation>at most %1 bytes</translation>
    </message>
    <message>
        <source>系统编号 %1 不在 00 到 99 之间</source>
        <translation>the system number %1 is not one of 00 to 99</translation>
    </message>
    <message>
        <source>返回码 %1</source>
        <translation>return code %1</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>系统编号 &quot;%1&quot; 不是十进制数</source>
        <translation>the system number &quot;%1&quot; is no decimal number</translation>
    </message>
    <message>
        <source>没有可读取配置的工作台</source>
        <translation>no workbench to read the profile with</translation>
    </message>
    <message>
        <source>没有连接参数 &quot;%1&quot;</source>
        <translation>no connection profile &quot;%1&quot;</translation>
    </message>
    <message>
        <source>读取 T001 失败</source>
        <translation>the read of T001 failed</translation>
    </message>
    <message>
        <source>读取 T001 失败: %1</source>
        <translation>the read of T001 failed: %1</translation>
    </message>
    <message>
        <source>%1 没有回答: %2 秒内什么也没有收到, 调用在这里放弃了; 它可能仍在系统上运行并提交其工作</source>
        <translation>no answer from %1: nothing arrived for %2 s, so the call was given up here; it may still be running on the system and commit its work</translation>
    </message>
    <message>
        <source>%2 ms 内无法连接到 %1 (%3)</source>
        <translation>no connection to %1 within %2 ms (%3)</translation>
    </message>
    <message>
        <source>%1 的 TLS 证书不受信任 (%2); 公司的证书颁发机构以 PEM 格式放入 %3</source>
        <translation>the TLS certificate of %1 is not trusted (%2); a company&apos;s certificate authorities go, in PEM form, into %3</translation>
    </message>
    <message>
        <source>发往 %1 的 SOAP 请求失败: %2</source>
        <translation>SOAP request to %1 failed: %2</translation>
    </message>
    <message>
        <source>登录被拒绝 (HTTP 401): 用户、密码或客户端未被接受</source>
        <translation>logon refused (HTTP 401): user, password or client not accepted</translation>
    </message>
    <message>
        <source>访问被拒绝 (HTTP 403): 服务 /sap/bc/soap/rfc 未激活, 需要 HTTPS, 或者此用户不能使用它</source>
        <translation>access refused (HTTP 403): the service /sap/bc/soap/rfc is inactive, needs HTTPS or may not be used by this user</translation>
    </message>
    <message>
        <source>服务器错误 (HTTP %1), 没有 SOAP 错误信息</source>
        <translation>server error (HTTP %1) without a SOAP fault</translation>
    </message>
    <message>
        <source>系统返回的是 HTML 页面而不是 SOAP (HTTP 200), 可能是登录页面: 服务 /sap/bc/soap/rfc 必须接受 Basic 认证 (事务 SICF 中的登录过程)</source>
        <translation>the system answered with an HTML page instead of SOAP (HTTP 200), probably a logon page: the service /sap/bc/soap/rfc must accept Basic authentication (logon procedure in transaction SICF)</translation>
    </message>
    <message>
        <source>%1 没有 SOAP-RFC 服务 (HTTP 404): 服务未激活或不存在; 请在事务 SICF 中激活它</source>
        <translation>no SOAP-RFC service at %1 (HTTP 404): the service is inactive or missing; activate it in transaction SICF</translation>
    </message>
    <message>
        <source>系统重定向了请求 (HTTP %1), 可能是到登录页面</source>
        <translation>the system redirected the request (HTTP %1), probably to a logon page</translation>
    </message>
    <message>
        <source>系统把请求重定向到 %2 (HTTP %1), 可能是登录页面</source>
        <translation>the system redirected the request (HTTP %1) to %2, probably to a logon page</translation>
    </message>
    <message>
        <source>SOAP-RFC 服务的回答是 HTTP %1</source>
        <translation>the SOAP-RFC service answered HTTP %1</translation>
    </message>
    <message>
        <source>%1 调用失败</source>
        <translation>%1 failed</translation>
    </message>
    <message>
        <source>%1 调用失败: </source>
        <translation>%1 failed: </translation>
    </message>
    <message>
        <source>表 %1: 超过 %2 行, 未全部显示</source>
        <translation>table %1: more than %2 rows, not all shown</translation>
    </message>
    <message>
        <source>表 %1 有 %2 列</source>
        <translation>table %1 has %2 columns</translation>
    </message>
    <message>
        <source>系统关闭了连接 (%1)</source>
        <translation>the system closed the connection (%1)</translation>
    </message>
    <message>
        <source>连接尚未登录</source>
        <translation>the connection is not logged on</translation>
    </message>
    <message>
        <source>%1 调用失败: %2</source>
        <translation>the call of %1 failed: %2</translation>
    </message>
    <message>
        <source>SOAP 回答格式错误: %1</source>
        <translation>malformed SOAP answer: %1</translation>
    </message>
    <message>
        <source>应用服务器不是有效的 http(s) 地址</source>
        <translation>the application server is no valid http(s) address</translation>
    </message>
    <message>
        <source>没有应用服务器</source>
        <translation>no application server</translation>
    </message>
    <message>
        <source>系统编号不在 00 到 99 之间</source>
        <translation>the system number is not between 00 and 99</translation>
    </message>
    <message>
        <source>应用服务器不是有效的主机名</source>
        <translation>the application server is no valid host name</translation>
    </message>
    <message>
        <source>结构 %1 没有字段</source>
        <translation>structure %1 has no fields</translation>
    </message>
    <message>
        <source>函数控件没有已登录的连接</source>
        <translation>the functions control has no logged-on connection</translation>
    </message>
    <message>
        <source>未选择默认连接</source>
        <translation>no default connection chosen</translation>
    </message>
    <message>
        <source>未找到 SAP GUI 的控件</source>
        <translation>SAP GUI&apos;s controls were not found</translation>
    </message>
    <message>
        <source>SAP GUI 的控件已注册</source>
        <translation>SAP GUI&apos;s controls are registered</translation>
    </message>
    <message>
        <source>SAP GUI 的 32 位控件经代理进程 (DllSurrogate) 可用</source>
        <translation>SAP GUI&apos;s 32-bit controls are usable through a surrogate process (DllSurrogate)</translation>
    </message>
    <message>
        <source>SAP GUI 的控件 (COM) 无法使用: %1</source>
        <translation>SAP GUI&apos;s controls (COM) cannot be used: %1</translation>
    </message>
    <message>
        <source>已找到 SAP GUI 的控件, 但它们只为 32 位程序注册, 64 位的 Kovalin 无法加载它们. 请使用 32 位版本 (kovalin-windows-x86).</source>
        <translation>SAP GUI&apos;s controls were found, but they are registered for 32-bit programs only, and the 64-bit Kovalin cannot load them. Use the 32-bit build (kovalin-windows-x86).</translation>
    </message>
    <message>
        <source>配置文件不存在.</source>
        <translation>The configuration file does not exist.</translation>
    </message>
    <message>
        <source>不是 ABAP 类型 %1 的值: %2</source>
        <translation>not a value of ABAP type %1: %2</translation>
    </message>
    <message>
        <source>不是整数</source>
        <translation>no integer</translation>
    </message>
    <message>
        <source>整数超出范围</source>
        <translation>integer out of range</translation>
    </message>
    <message>
        <source>不是十六进制文本</source>
        <translation>no hexadecimal text</translation>
    </message>
    <message>
        <source>十六进制数字个数为奇数</source>
        <translation>odd number of hexadecimal digits</translation>
    </message>
    <message>
        <source>不是带填充的 base64 文本</source>
        <translation>no padded base64 text</translation>
    </message>
    <message>
        <source>不是 base64 文本</source>
        <translation>no base64 text</translation>
    </message>
    <message>
        <source>字节数超出字段长度</source>
        <translation>more bytes than the field holds</translation>
    </message>
    <message>
        <source>不是浮点数</source>
        <translation>no floating point number</translation>
    </message>
    <message>
        <source>不全是数字</source>
        <translation>not only digits</translation>
    </message>
    <message>
        <source>不是日期 YYYYMMDD</source>
        <translation>no date YYYYMMDD</translation>
    </message>
    <message>
        <source>不是时间 HHMMSS</source>
        <translation>no time HHMMSS</translation>
    </message>
    <message>
        <source>不是十进制数</source>
        <translation>no decimal number</translation>
    </message>
    <message>
        <source>不是日期 YYYY-MM-DD</source>
        <translation>no date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>不是时间 HH:MM:SS</source>
        <translation>no time HH:MM:SS</translation>
    </message>
    <message>
        <source>%1 不接受单个值</source>
        <translation>%1 takes no single value</translation>
    </message>
    <message>
        <source>无法设置 %1: %2</source>
        <translation>cannot set %1: %2</translation>
    </message>
    <message>
        <source>%1 不返回单个值</source>
        <translation>%1 returns no single value</translation>
    </message>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>libxml2 无法创建解析器</source>
        <translation>libxml2 could not create a parser</translation>
    </message>
    <message>
        <source>libcurl 无法创建句柄</source>
        <translation>libcurl could not create a handle</translation>
    </message>
    <message>
        <source>应为时间戳 YYYY-MM-DDTHH:MM:SS.fffffff</source>
        <translation>expected a time stamp YYYY-MM-DDTHH:MM:SS.fffffff</translation>
    </message>
    <message>
        <source>时间戳不存在</source>
        <translation>no such time stamp</translation>
    </message>
</context>
<context>
    <name>store</name>
    <message>
        <source>数据库文件正被其他程序锁定,无法读取: </source>
        <translation>The database file is locked by another program and cannot be read: </translation>
    </message>
    <message>
        <source>数据库文件无法读取: </source>
        <translation>The database file cannot be read: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>输入字段</source>
        <translation>Import Field</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>字段</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>结构</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>输出字段</source>
        <translation>Export Field</translation>
    </message>
    <message>
        <source>表</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>The folder %1 cannot be made</translation>
    </message>
    <message>
        <source>行数无效 (%1)</source>
        <translation>invalid row count (%1)</translation>
    </message>
    <message>
        <source>保存的行数 %1 超过 %2 行</source>
        <translation>%1 stored rows, more than %2</translation>
    </message>
    <message>
        <source>%1: 超出字段长度</source>
        <translation>%1: longer than the field</translation>
    </message>
    <message>
        <source>数据库文件正被其他程序锁定,无法写入: </source>
        <translation>The database file is locked by another program and cannot be written: </translation>
    </message>
</context>
<context>
    <name>widgets::DataNavigator</name>
    <message>
        <source>插入记录</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>删除记录</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>提交记录</source>
        <translation>Post record</translation>
    </message>
    <message>
        <source>删除记录吗?</source>
        <translation>Delete the record?</translation>
    </message>
</context>
</TS>
